#pragma once

#include "runtime/SaveDialog.h"

#include <QStringList>

#include <functional>

// Answers every save dialog with a fixed path (empty: cancelled) while it
// lives, and records what each one was asked. `whileOpen`, when given, runs
// before the answer: what happens while the user is still choosing a file.
class SaveDialogAnswer
{
public:
    explicit SaveDialogAnswer(const QString &answer, std::function<void()> whileOpen = {});
    ~SaveDialogAnswer();
    SaveDialogAnswer(const SaveDialogAnswer &) = delete;
    SaveDialogAnswer &operator=(const SaveDialogAnswer &) = delete;

    QStringList asked; // "title|suggested name", one per dialog
    QStringList types; // "name|extension" of the last dialog's file types

private:
    SaveDialog::Handler m_previous;
};
