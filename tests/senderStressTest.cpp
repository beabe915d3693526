#include "app/App.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/serialThread.h"
#include "support/RecordingPort.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

// The GUI side and the sender task hammering one queue: the GUI thread adds
// commands, takes answered heads (a reply) and empties the queue (Disconnect)
// while the sender marks and writes. The port is a plain recorder, so under the
// thread sanitizer every lock between the two threads is visible.
//
// The normal suite runs a few thousand rounds; the thread-sanitizer run sets
// ZELVO_STRESS_ROUNDS=100000.

namespace {
using Z = zelvoHostAdapter;
using commandPtr = serialQueue::commandPtr;

int64_t stressRounds()
{
    const char *text = std::getenv("ZELVO_STRESS_ROUNDS");
    const long long rounds = text ? std::atoll(text) : 0;
    return rounds > 0 ? rounds : 4000;
}

// The id a command was given, read back from what reached the port ("C17\r\n").
int64_t idOf(const QString &written)
{
    bool ok = false;
    const int64_t id = written.mid(1).trimmed().toLongLong(&ok);
    return ok && written.startsWith(u'C') ? id : -1;
}

struct ExitFlagGuard
{
    ExitFlagGuard() { App::instance().isExit = false; }
    ~ExitFlagGuard() { App::instance().isExit = false; }
};

bool isLed(const commandPtr &command)
{
    return command->cmdEnum == Z::stateSetLED;
}

// What the GUI thread knows the queue holds. Only the GUI side changes the
// queue's contents (the sender only marks), so this mirror is exact.
class QueueMirror
{
public:
    void added(const commandPtr &command)
    {
        if (int64_t(commands.size()) < serialQueue::maxSize)
            commands.push_back(command);
        else if (isLed(command) && isLed(commands.back()) && !commands.back()->sent.load())
            commands.back() = command; // the full queue's unsent LED tail gives way
    }
    std::deque<commandPtr> commands;
};
} // namespace

TEST(senderStress, GuiSideAgainstSender_EachCommandWrittenAtMostOnceInOrderNoneAfterEmptied)
{
    ExitFlagGuard exitFlag;
    const int64_t rounds = stressRounds();
    serialQueue queue;
    RecordingPort port;
    std::vector<commandPtr> all; // by id
    std::set<int64_t> emptiedUnsent;
    QueueMirror mirror;
    std::mt19937 random(12345);

    {
        serialThread sender(queue, port);
        sender.Run();
        for (int64_t round = 0; round < rounds; ++round) {
            const unsigned op = random() % 100;
            if (op < 40) {
                const unsigned count = 1 + random() % 3;
                for (unsigned i = 0; i < count; ++i) {
                    const int64_t id = int64_t(all.size());
                    const Z::zelvoSerialCommManagerState state =
                        random() % 4 == 0 ? Z::stateSetLED : Z::stateSetIOpinValue0;
                    auto command =
                        std::make_shared<serialCommand>(QStringLiteral("C%1").arg(id), state, false);
                    all.push_back(command);
                    queue.add(command);
                    mirror.added(command);
                }
            } else if (op < 85) {
                // A reply arrives: it takes the head only once the sender marked it.
                const serialQueue::answeredHead answered = queue.takeAnsweredHead();
                if (mirror.commands.empty()) {
                    ASSERT_EQ(answered.head, nullptr) << "round " << round;
                } else {
                    ASSERT_EQ(answered.head, mirror.commands.front()) << "round " << round;
                    if (answered.removed) {
                        ASSERT_TRUE(answered.head->sent.load()) << "round " << round;
                        mirror.commands.pop_front();
                    }
                }
            } else if (op < 95) {
                // Let the sender catch up now and then, so heads get marked and written.
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
                while (std::chrono::steady_clock::now() < until && !mirror.commands.empty() &&
                       !mirror.commands.front()->sent.load())
                    std::this_thread::yield();
            } else {
                // Disconnect. While it runs the sender may still mark the head, and only
                // the head; nothing left unsent once it returns may ever be written.
                std::vector<bool> sentBefore;
                for (const commandPtr &command : mirror.commands)
                    sentBefore.push_back(command->sent.load());
                queue.removeAll();
                for (size_t i = 0; i < mirror.commands.size(); ++i) {
                    const commandPtr &command = mirror.commands[i];
                    const bool sentNow = command->sent.load();
                    if (i > 0) {
                        ASSERT_EQ(sentNow, sentBefore[i])
                            << "round " << round << ": a command behind the head was marked while emptying";
                    }
                    if (!sentNow)
                        emptiedUnsent.insert(idOf(command->cmd));
                }
                mirror.commands.clear();
            }
            ASSERT_EQ(queue.size(), int64_t(mirror.commands.size())) << "round " << round;
        }
        // The destructor stops and joins the sender: every mark has been written by then.
    }

    const QStringList written = port.written();
    int64_t previous = -1;
    std::set<int64_t> writtenIds;
    for (const QString &line : written) {
        ASSERT_TRUE(line.endsWith(QStringLiteral("\r\n"))) << line.toStdString();
        const int64_t id = idOf(line);
        ASSERT_GE(id, 0) << line.toStdString();
        // Strictly rising ids: queue order, and no command twice.
        ASSERT_GT(id, previous) << "written out of order or twice: " << line.toStdString();
        previous = id;
        EXPECT_EQ(emptiedUnsent.count(id), 0u) << "written after the queue was emptied: C" << id;
        writtenIds.insert(id);
    }
    // What was marked is exactly what was written.
    for (size_t id = 0; id < all.size(); ++id)
        ASSERT_EQ(all[id]->sent.load(), writtenIds.count(int64_t(id)) == 1) << "C" << id;
    // The run meant something: the sender wrote a good share, and disconnects hit unsent commands.
    EXPECT_GT(int64_t(written.size()), rounds / 100);
    EXPECT_FALSE(emptiedUnsent.empty());
}
