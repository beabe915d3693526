/*
 * One atomic pointer holds the installed window; setCurrent replaces it, current reads it.
 */
#include "protocol/adapterWindow.h"

#include <atomic>

namespace {
std::atomic<adapterWindow *> currentWindow{nullptr};
}

adapterWindow *adapterWindow::current()
{
    return currentWindow.load();
}

void adapterWindow::setCurrent(adapterWindow *window)
{
    currentWindow.store(window);
}
