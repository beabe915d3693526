#pragma once

// Tests that add serial ports to the system's list (a fake adapter linked as
// /dev/ttyACM<n>) or scan that list run in parallel processes under ctest. One
// test's scan would probe another test's fake, and a scan expecting an empty
// list would find one. Holding this lock, shared by every test process of the
// machine, makes those tests take turns. Nested holds within one process are
// counted, so a test may hold it and link several fakes.
class PortListLock
{
public:
    // Waits (at most two minutes) for the machine-wide lock.
    PortListLock();
    ~PortListLock();
    PortListLock(const PortListLock &) = delete;
    PortListLock &operator=(const PortListLock &) = delete;

    // False when the lock could not be had in time (the test goes on unprotected).
    bool held() const { return m_held; }

private:
    bool m_held = false;
};
