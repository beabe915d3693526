#pragma once

#include "runtime/SaveDialog.h"

#include <QStringList>

// Answers every save dialog with a fixed path (empty: cancelled) while it
// lives, and records what each one was asked.
class SaveDialogAnswer
{
public:
    explicit SaveDialogAnswer(const QString &answer);
    ~SaveDialogAnswer();
    SaveDialogAnswer(const SaveDialogAnswer &) = delete;
    SaveDialogAnswer &operator=(const SaveDialogAnswer &) = delete;

    QStringList asked; // "title|suggested name", one per dialog
    QStringList types; // "name|extension" of the last dialog's file types

private:
    SaveDialog::Handler m_previous;
};
