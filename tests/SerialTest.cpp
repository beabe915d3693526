/*
 * Tests Serial against FakeAdapter pseudo-terminals. It covers port-name filtering and listing,
 * open and close, writes from another thread, byte counting and DataAvailable delivery, Poll, and
 * behaviour when the device vanishes or stops reading. Tests that need a pty skip when the fake is
 * not valid, and tests that create /dev/ttyACM<n> links skip without root. Each test calls setPort
 * before Open. Input is awaited through EventLoopWait::until or a loop with a deadline, so
 * delivery from the I/O side gets time without hanging the test.
 */
#include "runtime/Serial.h"
#include "support/EventLoopWait.h"
#include "support/FakeAdapter.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

TEST(Serial, CandidatePortName_MatchesThisSystemsAdapterNames)
{
    struct Case
    {
        const char *name;
        bool expected;
    };
#ifdef Q_OS_WIN
    // On Windows, COM followed by a number is accepted in any letter case.
    const Case cases[] = {{"COM1", true}, {"COM12", true}, {"com3", true}, {"LPT1", false}, {"", false}};
#else
    // Elsewhere, only /dev/ttyACM or /dev/ttyUSB followed by digits alone is accepted. A missing
    // number, trailing letters, a relative path, a plain serial port and a pty are all refused.
    const Case cases[] = {
        {"/dev/ttyACM0", true},   {"/dev/ttyACM17", true},
        {"/dev/ttyUSB3", true},   {"/dev/ttyS0", false},
        {"/dev/ttyACM", false},   {"ttyACM0", false},
        {"/dev/ttyACM0x", false}, {"COM1", false},
        {"/dev/pts/3", false},    {"", false},
    };
#endif
    for (const Case &c : cases)
        EXPECT_EQ(Serial::isCandidatePortName(c.name), c.expected) << c.name;
}

TEST(Serial, PortList_ShowsLinksInNaturalOrderReadAnew)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "device links are a Linux matter";
#else
    if (!FakeAdapter::canLink())
        GTEST_SKIP() << "linking /dev/ttyACM<n> needs root";
    auto low = std::make_unique<FakeAdapter>();
    auto high = std::make_unique<FakeAdapter>();
    // Links 99 and 100 test natural order. As plain strings "100" sorts before "99", so 99 coming
    // first shows the digits are compared as numbers.
    const QString lowName = low->linkAs(99);
    const QString highName = high->linkAs(100);
    if (lowName.isEmpty() || highName.isEmpty())
        GTEST_SKIP() << "could not link";
    const QStringList names = Serial::portNames();
    ASSERT_TRUE(names.contains(lowName));
    ASSERT_TRUE(names.contains(highName));
    EXPECT_LT(names.indexOf(lowName), names.indexOf(highName)) << "99 before 100";
    EXPECT_EQ(Serial::portCount(), names.size());
    EXPECT_EQ(Serial::portName(names.indexOf(highName)), highName);
    // Indexes below 0 or at the list size give an empty name rather than failing.
    EXPECT_EQ(Serial::portName(-1), "");
    EXPECT_EQ(Serial::portName(names.size()), "");

    high.reset(); // unplugged: gone from the next reading
    EXPECT_FALSE(Serial::portNames().contains(highName));
    EXPECT_TRUE(Serial::portNames().contains(lowName));
#endif
}

TEST(Serial, OpenAndClose_OpenTwiceSucceedsCloseOnClosedDoesNothing)
{
    FakeAdapter fake;
    if (!fake.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    Serial serial;
    // Close on a port never opened does nothing. A second Open on an open port returns true, and
    // the port reopens after Close.
    serial.Close();
    EXPECT_FALSE(serial.isOpen());
    serial.setPort(fake.portName());
    EXPECT_TRUE(serial.Open());
    EXPECT_TRUE(serial.Open());
    EXPECT_TRUE(serial.isOpen());
    serial.Close();
    EXPECT_FALSE(serial.isOpen());
    serial.Close();
    EXPECT_TRUE(serial.Open()) << "reopens after a close";
}

TEST(Serial, OpenUnknownOrUnboundPort_Fails)
{
    // An empty name and a path that does not exist both fail, leaving the port closed.
    for (const char *name : {"", "/dev/ttyACM_no_such_port"}) {
        Serial serial;
        serial.setPort(name);
        EXPECT_FALSE(serial.Open()) << name;
        EXPECT_FALSE(serial.isOpen()) << name;
    }
}

TEST(Serial, Write_FromOtherThreadWhileGuiThreadSleeps_ReachesDevice)
{
    FakeAdapter fake;
    if (!fake.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    // The fake never answers, so only the written bytes arrive and the input buffer stays empty.
    fake.setFallback(FakeAdapter::never());
    Serial serial;
    serial.setPort(fake.portName());
    ASSERT_TRUE(serial.Open());
    std::thread writer([&] { serial.Write(QStringLiteral("+FWVER\r\n")); });
    // The GUI thread blocks without running its event loop, as a disconnect's pause does.
    const bool arrived = fake.waitForLines(1, 3s);
    // The writer is joined before the result is checked, so its thread never outlives serial and
    // fake.
    writer.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(fake.rawInput(), QByteArray("+FWVER\r\n"));
}

TEST(Serial, Input_CountedInBytesAndAnnouncedOnGuiThread)
{
    FakeAdapter fake;
    if (!fake.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    Serial serial;
    serial.setPort(fake.portName());
    ASSERT_TRUE(serial.Open());
    int announcements = 0;
    bool onGuiThread = true;
    QObject::connect(&serial, &Serial::DataAvailable, &serial, [&] {
        ++announcements;
        onGuiThread = onGuiThread && QThread::currentThread() == serial.thread();
    });

    // "é" is two bytes; send the first one alone.
    const QByteArray e = QStringLiteral("é").toUtf8();
    // "-X " plus the first byte of é makes 4 bytes, and the second byte makes 5. BytesAvailable
    // counts bytes, while the character count of LookAhead stays the same across the split.
    ASSERT_EQ(e.size(), 2);
    fake.sendRaw("-X " + e.left(1));
    ASSERT_TRUE(EventLoopWait::until([&] { return serial.BytesAvailable() == 4; }, 3s));
    const QString half = serial.LookAhead();
    fake.sendRaw(e.mid(1));
    ASSERT_TRUE(EventLoopWait::until([&] { return serial.BytesAvailable() == 5; }, 3s))
        << "growth of one byte is seen although the character count stays";
    EXPECT_EQ(half.size(), serial.LookAhead().size());
    EXPECT_EQ(serial.LookAhead(), QStringLiteral("-X é")) << "look-ahead leaves input in place";
    // ReadAll consumes what LookAhead only shows, leaving 0 bytes and an empty read after it.
    EXPECT_EQ(serial.ReadAll(), QStringLiteral("-X é"));
    EXPECT_EQ(serial.BytesAvailable(), 0);
    EXPECT_EQ(serial.ReadAll(), "");
    EXPECT_TRUE(EventLoopWait::until([&] { return announcements > 0; }, 3s));
    // Every DataAvailable must arrive on the thread that owns serial, even though bytes come in
    // from elsewhere.
    EXPECT_TRUE(onGuiThread);
}

TEST(Serial, Poll_HandsOverPendingInput)
{
    FakeAdapter fake;
    if (!fake.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    Serial serial;
    serial.setPort(fake.portName());
    ASSERT_TRUE(serial.Open());
    int announcements = 0;
    QObject::connect(&serial, &Serial::DataAvailable, &serial, [&] { ++announcements; });
    fake.sendRaw("-OK\r\n");
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    // Poll is called by hand, with 2 ms sleeps, until all five bytes of "-OK\r\n" are buffered,
    // for at most 3 s.
    while (serial.BytesAvailable() < 5 && std::chrono::steady_clock::now() < deadline) {
        serial.Poll();
        std::this_thread::sleep_for(2ms);
    }
    // The I/O thread may have gathered the bytes by itself between two polls:
    // its announcement is then pending, and the next poll raises it.
    serial.Poll();
    EXPECT_EQ(serial.LookAhead(), "-OK\r\n");
    EXPECT_EQ(announcements, 1) << "raised from within Poll, once";
}

TEST(Serial, Close_DropsUnreadInput)
{
    FakeAdapter fake;
    if (!fake.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    Serial serial;
    serial.setPort(fake.portName());
    ASSERT_TRUE(serial.Open());
    fake.sendRaw("-ID 0x1\r\n");
    ASSERT_TRUE(EventLoopWait::until([&] { return serial.BytesAvailable() > 0; }, 3s));
    // Close discards input that was buffered but never read.
    serial.Close();
    EXPECT_EQ(serial.BytesAvailable(), 0);
}

TEST(Serial, DeviceVanishes_PortClosesAndWillNotReopen)
{
    if (!FakeAdapter::canLink())
        GTEST_SKIP() << "linking /dev/ttyACM<n> needs root";
    FakeAdapter fake;
    const QString link = fake.linkAs(94);
    if (link.isEmpty())
        GTEST_SKIP() << "could not link";
    Serial serial;
    serial.setPort(link);
    ASSERT_TRUE(serial.Open());
    // Once the linked device is gone, Serial must notice on its own and close within 5 s. After
    // that Open fails and Write does no harm.
    fake.vanish();
    EXPECT_TRUE(EventLoopWait::until([&] { return !serial.isOpen(); }, 5s));
    serial.Close();
    EXPECT_EQ(serial.BytesAvailable(), 0);
    EXPECT_FALSE(serial.Open());
    serial.Write(QStringLiteral("+FWVER\r\n")); // harmless on a closed port
}

TEST(Serial, StalledDevice_WritesNeverBlockTheCaller)
{
    FakeAdapter fake;
    if (!fake.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    fake.setFallback(FakeAdapter::never());
    fake.pauseReading(true);
    Serial serial;
    serial.setPort(fake.portName());
    ASSERT_TRUE(serial.Open());
    // Each line is 13 + 200 + 2 = 215 bytes, so 400 lines come to 86,000 bytes, all written while
    // the fake is not reading.
    const QString line = QStringLiteral("BUF0 WRITE 0 ") + QString(200, u'7') + QStringLiteral("\r\n");
    const int lines = 400; // far more than a pty holds unread
    const auto start = std::chrono::steady_clock::now();
    std::thread writer([&] {
        for (int i = 0; i < lines; ++i)
            serial.Write(line);
    });
    writer.join();
    // All 400 writes must return within 2 s, and Open on the GUI thread must still return while
    // they are pending.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(serial.Open()) << "the GUI thread's calls still return";
    EXPECT_EQ(serial.BytesAvailable(), 0);

    fake.pauseReading(false);
    // Once reading resumes, every queued line must reach the fake within 10 s; on failure the
    // count received so far is printed.
    EXPECT_TRUE(fake.waitForLines(lines, 10s)) << fake.lineCount();
    serial.Close();
}
