/*
 * Unit tests of serialQueue and serialCommand. The helpers build non-LED commands, fill a queue
 * with C0, C1, … and drain it into its texts through remove. The tests pin down the 64-entry cap
 * and the replacement of a full queue's LED tail by a newer LED command. They also cover the
 * mark-then-take protocol, in which markHeadSent raises waitForResponse and takeAnsweredHead
 * removes only a sent head and lowers it. The rest covers removeAll, addAll's all-or-nothing rule
 * and the two blocking waits, which use short helper threads.
 */
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
using State = zelvoHostAdapter::zelvoSerialCommManagerState;

// The default state is not an LED one, so filled queues never trigger the LED-tail replacement.
std::shared_ptr<serialCommand> command(const QString &text,
                                       State state = zelvoHostAdapter::stateSetIOpinValue0)
{
    return std::make_shared<serialCommand>(text, state, false);
}

// Emptying the queue is the only way to read its order; remove gives null on an empty queue, which
// ends the loop.
QStringList texts(serialQueue &queue)
{
    QStringList result;
    while (auto head = queue.remove())
        result << head->cmd;
    return result;
}

void fill(serialQueue &queue, int count, State state = zelvoHostAdapter::stateSetIOpinValue0)
{
    for (int i = 0; i < count; ++i)
        queue.add(command(QStringLiteral("C%1").arg(i), state));
}
} // namespace

TEST(serialCommand, NewRecord_HasDefaultsAndIsUnsent)
{
    const serialCommand record(QStringLiteral("+FWVER"), zelvoHostAdapter::stateGetFWVersion, false);
    EXPECT_EQ(record.cmd, "+FWVER");
    EXPECT_EQ(record.cmdEnum, zelvoHostAdapter::stateGetFWVersion);
    EXPECT_FALSE(record.sent.load());
    EXPECT_FALSE(record.sequence);
}

TEST(serialQueue, Capacity_KeepsSixtyFourInOrderAndDropsTheRest)
{
    struct Case
    {
        const char *name;
        int offered;
        int expectedSize;
    };
    // The kept entries are always the first ones offered: with 100 offered the queue holds C0 to
    // C63, so newer commands are dropped rather than older ones.
    const Case cases[] = {{"empty", 0, 0},
                          {"one", 1, 1},
                          {"63 then the 64th", 64, 64},
                          {"65th dropped", 65, 64},
                          {"far beyond", 100, 64}};
    for (const Case &c : cases) {
        serialQueue queue;
        fill(queue, c.offered);
        EXPECT_EQ(queue.size(), c.expectedSize) << c.name;
        const QStringList order = texts(queue);
        for (int i = 0; i < order.size(); ++i)
            EXPECT_EQ(order.at(i), QStringLiteral("C%1").arg(i)) << c.name;
    }
}

TEST(serialQueue, EmptyQueue_PeekAndRemoveGiveNone)
{
    serialQueue queue;
    EXPECT_EQ(queue.peek(), nullptr);
    EXPECT_EQ(queue.remove(), nullptr);
    EXPECT_EQ(queue.size(), 0);
}

TEST(serialQueue, Peek_LeavesHeadInPlace)
{
    serialQueue queue;
    fill(queue, 2);
    EXPECT_EQ(queue.peek()->cmd, "C0");
    EXPECT_EQ(queue.peek()->cmd, "C0");
    EXPECT_EQ(queue.size(), 2);
}

TEST(serialQueue, Remove_LeavesWaitForResponseAlone)
{
    serialQueue queue;
    fill(queue, 1);
    // Only takeAnsweredHead and removeAll are shown lowering the flag; a plain remove keeps it.
    queue.waitForResponse = true;
    EXPECT_EQ(queue.remove()->cmd, "C0");
    EXPECT_TRUE(queue.waitForResponse.load());
}

TEST(serialQueue, RemoveAll_EmptiesAndClearsFlagThenAcceptsAgain)
{
    // The cases are an empty, a part-filled and a full queue; in each, removeAll leaves the queue
    // able to take commands again.
    for (int queued : {0, 5, 64}) {
        serialQueue queue;
        fill(queue, queued);
        queue.waitForResponse = true;
        queue.removeAll();
        EXPECT_EQ(queue.size(), 0) << queued;
        EXPECT_FALSE(queue.waitForResponse.load()) << queued;
        queue.add(command("again"));
        EXPECT_EQ(queue.size(), 1) << queued;
    }
}

// There is no check for duplicates: the same record is queued, and taken, twice.
TEST(serialQueue, SameRecordTwice_IsQueuedTwice)
{
    serialQueue queue;
    const auto record = command("X");
    queue.add(record);
    queue.add(record);
    EXPECT_EQ(queue.size(), 2);
    EXPECT_EQ(queue.remove(), record);
    EXPECT_EQ(queue.remove(), record);
}

TEST(serialQueue, FullWithLedTail_NewLedReplacesTail)
{
    struct Case
    {
        const char *name;
        int filled;
        State tailState;
        bool tailSent;
        State offeredState;
        int expectedSize;
        const char *expectedTail;
    };
    // Replacement needs all three conditions: a full queue, an LED tail and an LED command
    // offered. Below the cap an LED command is simply appended, so 10 entries become 11.
    const Case cases[] = {
        {"full, LED tail, LED offered: replaced", 64, zelvoHostAdapter::stateSetLED, false,
         zelvoHostAdapter::stateSetLED, 64, "+LED 9 9 9"},
        {"full, other tail, LED offered: dropped", 64, zelvoHostAdapter::stateSetIOpinValue0, false,
         zelvoHostAdapter::stateSetLED, 64, "tail"},
        {"full, LED tail, other offered: dropped", 64, zelvoHostAdapter::stateSetLED, false,
         zelvoHostAdapter::stateSetIOpinValue0, 64, "tail"},
        {"below the cap: appended as usual", 10, zelvoHostAdapter::stateSetLED, false,
         zelvoHostAdapter::stateSetLED, 11, "+LED 9 9 9"},
    };
    for (const Case &c : cases) {
        serialQueue queue;
        // filled-1 entries plus the tail make exactly filled entries, with the tail last.
        fill(queue, c.filled - 1);
        auto tail = command("tail", c.tailState);
        // tailSent is false in every case here; the next test covers a queue whose head is sent.
        tail->sent = c.tailSent;
        queue.add(tail);
        queue.add(command("+LED 9 9 9", c.offeredState));
        EXPECT_EQ(queue.size(), c.expectedSize) << c.name;
        QString last;
        for (const QString &text : texts(queue))
            last = text;
        EXPECT_EQ(last, c.expectedTail) << c.name;
    }
}

TEST(serialQueue, FullOfLeds_OnlyTailIsReplaced)
{
    serialQueue queue;
    for (int i = 0; i < 64; ++i)
        queue.add(command(QStringLiteral("+LED %1 0 0").arg(i), zelvoHostAdapter::stateSetLED));
    // After the head is marked sent, each of the ten new LED commands replaces only the tail in
    // turn: +LED 63 gives way to +LED 100, then to 101, up to +LED 109. The head +LED 0 and
    // entries 1 to 62 stay.
    queue.markHeadSent();
    for (int i = 100; i < 110; ++i)
        queue.add(command(QStringLiteral("+LED %1 0 0").arg(i), zelvoHostAdapter::stateSetLED));
    const QStringList order = texts(queue);
    ASSERT_EQ(order.size(), 64);
    EXPECT_EQ(order.first(), "+LED 0 0 0");
    EXPECT_EQ(order.at(62), "+LED 62 0 0");
    EXPECT_EQ(order.last(), "+LED 109 0 0");
}

TEST(serialQueue, MarkHeadSent_MarksOnceAndRaisesFlag)
{
    serialQueue queue;
    EXPECT_EQ(queue.markHeadSent(), nullptr);
    fill(queue, 2);
    const auto head = queue.markHeadSent();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->cmd, "C0");
    EXPECT_TRUE(head->sent.load());
    EXPECT_TRUE(queue.waitForResponse.load());
    // The same head is already sent, so marking again gives null instead of a second write.
    EXPECT_EQ(queue.markHeadSent(), nullptr) << "a head is never written twice";
}

TEST(serialQueue, TakeAnsweredHead_OnlyTakesASentHead)
{
    serialQueue queue;
    EXPECT_EQ(queue.takeAnsweredHead().head, nullptr);

    fill(queue, 2);
    // An unsent head is reported but stays queued with removed false, so a reply that comes before
    // the write drops nothing.
    auto unsent = queue.takeAnsweredHead();
    EXPECT_EQ(unsent.head->cmd, "C0");
    EXPECT_FALSE(unsent.removed);
    EXPECT_EQ(queue.size(), 2);

    queue.markHeadSent();
    auto answered = queue.takeAnsweredHead();
    EXPECT_EQ(answered.head->cmd, "C0");
    EXPECT_TRUE(answered.removed);
    EXPECT_FALSE(queue.waitForResponse.load());
    EXPECT_EQ(queue.size(), 1);
}

TEST(serialQueue, Waits_EndWhenQueueChangesAndAtTheirDeadline)
{
    serialQueue queue;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.waitForCommand(std::chrono::milliseconds(30)));
    // The wait gives false on its deadline; the 5 ms slack allows for clock coarseness.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));

    // The producer adds a command after 20 ms, which must wake the waiter long before its 5 s
    // deadline.
    std::thread producer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fill(queue, 1);
    });
    EXPECT_TRUE(queue.waitForCommand(std::chrono::seconds(5)));
    producer.join();

    // The head is marked so that the replier's takeAnsweredHead has something to release and wake
    // the waiter with.
    queue.markHeadSent();
    std::thread replier([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        queue.takeAnsweredHead();
    });
    EXPECT_TRUE(queue.waitForRelease(std::chrono::seconds(5)));
    replier.join();
}

TEST(serialQueue, DroppedOrEmptiedRecord_StaysUnsent)
{
    serialQueue queue;
    // The 65th command is refused and never marked, and removeAll does not mark the head it drops.
    fill(queue, 64);
    const auto dropped = command("dropped");
    queue.add(dropped);
    EXPECT_FALSE(dropped->sent.load());
    const auto behind = queue.peek();
    queue.removeAll();
    EXPECT_FALSE(behind->sent.load());
}

TEST(serialQueue, AddAll_QueuesTheWholeSeriesOrNothing)
{
    struct Case
    {
        const char *name;
        int alreadyQueued;
        int series;
        bool taken;
        int expectedSize;
    };
    // 59+5 fits exactly into 64, 60+5 would need 65 places and is refused whole, leaving 60. An
    // empty series counts as taken even on a full queue, and 65 commands are refused even on an
    // empty queue.
    const Case cases[] = {
        {"empty queue", 0, 5, true, 5},        {"fills the last places exactly", 59, 5, true, 64},
        {"one place short", 60, 5, false, 60}, {"full queue", 64, 1, false, 64},
        {"empty series", 64, 0, true, 64},     {"series longer than the queue", 0, 65, false, 0}};
    for (const Case &c : cases) {
        serialQueue queue;
        fill(queue, c.alreadyQueued);
        std::vector<serialQueue::commandPtr> series;
        for (int i = 0; i < c.series; ++i)
            series.push_back(command(QStringLiteral("S%1").arg(i)));
        EXPECT_EQ(queue.addAll(series), c.taken) << c.name;
        EXPECT_EQ(queue.size(), c.expectedSize) << c.name;
        const QStringList order = texts(queue);
        if (c.taken && c.series > 0) {
            // An accepted series lands directly behind what was already queued, in its own order.
            EXPECT_EQ(order.mid(c.alreadyQueued).first(), "S0") << c.name;
            EXPECT_EQ(order.last(), QStringLiteral("S%1").arg(c.series - 1)) << c.name;
        }
        // A refused series must leave no trace in the queue.
        EXPECT_FALSE(order.contains(QStringLiteral("S0")) && !c.taken) << c.name;
    }
}
