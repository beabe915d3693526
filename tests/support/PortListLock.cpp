/*
 * Takes an exclusive flock on one file under /tmp. Holds within the process are counted, so only
 * the first takes the lock and only the last releases it. On non-Unix builds nothing happens and
 * held() stays false.
 */
#include "PortListLock.h"

#include <QtGlobal>

#include <chrono>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

std::mutex holdMutex;
int holds = 0;
int lockFd = -1;

} // namespace

PortListLock::PortListLock()
{
#ifdef Q_OS_UNIX
    std::lock_guard guard(holdMutex);
    if (holds == 0) {
        lockFd = ::open("/tmp/zelvo-tests-serial-ports.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        // If the file cannot be opened, holds is not raised and m_held stays false.
        if (lockFd < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        // Non-blocking attempts every 20 ms let the wait end at the two-minute deadline.
        while (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::close(lockFd);
                lockFd = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ++holds;
    m_held = true;
#endif
}

PortListLock::~PortListLock()
{
#ifdef Q_OS_UNIX
    if (!m_held)
        return;
    std::lock_guard guard(holdMutex);
    if (--holds == 0 && lockFd >= 0) {
        ::flock(lockFd, LOCK_UN);
        ::close(lockFd);
        lockFd = -1;
    }
#endif
}
