#pragma once

#include "runtime/MessageBox.h"

#include <QStringList>

// Records every MessageBox::show text instead of raising a box, while it lives.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    QStringList texts;

private:
    MessageBox::Handler m_previous;
};
