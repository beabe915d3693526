// Queue-to-wire latency of the sender task, run by hand:
//   cmake -B build -DZELVO_BUILD_BENCH=ON && cmake --build build --target senderLatencyBench
//   ./build/senderLatencyBench [rounds]
// Measures, against the fake adapter on a pseudo-terminal and the real Serial runtime:
//   1. add -> first byte of the line at the device (queue idle before the add);
//   2. reply taken (takeAnsweredHead) -> next command's line at the device.
#include "app/App.h"
#include "protocol/serialCommand.h"
#include "protocol/serialQueue.h"
#include "protocol/serialThread.h"
#include "runtime/Serial.h"
#include "support/FakeAdapter.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The sender logs right after handing a line to the port: the split between
// waking the sender and the port's own path to the device.
std::atomic<int64_t> lastHandOverNs{0};
void recordHandOver(const QString &)
{
    lastHandOverNs.store(Clock::now().time_since_epoch().count());
}
Clock::time_point lastHandOver()
{
    return Clock::time_point(Clock::duration(lastHandOverNs.load()));
}

struct Summary
{
    double median, p10, p90, p99, min, max;
};

Summary summarise(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[static_cast<size_t>(std::lround(q * (v.size() - 1)))]; };
    return {at(0.5), at(0.1), at(0.9), at(0.99), v.front(), v.back()};
}

void print(const char *name, const std::vector<double> &samples)
{
    const Summary s = summarise(samples);
    std::printf("%-38s n=%zu  median %.3f ms  p10 %.3f  p90 %.3f  p99 %.3f  min %.3f  max %.3f\n", name,
                samples.size(), s.median, s.p10, s.p90, s.p99, s.min, s.max);
}

std::shared_ptr<serialCommand> line(int i)
{
    return std::make_shared<serialCommand>(QStringLiteral("+LED %1 0 0").arg(i),
                                           zelvoHostAdapter::stateSetLED, false);
}

bool waitLines(FakeAdapter &fake, int64_t n)
{
    const auto deadline = Clock::now() + 5s;
    while (fake.lineCount() < n) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 200;

    FakeAdapter fake;
    if (!fake.isValid()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    fake.setFallback(FakeAdapter::never()); // the bench releases the sender itself
    Serial serial;
    serial.setPort(fake.portName());
    if (!serial.Open()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(fake.portName()));
        return 1;
    }
    serialQueue queue;
    serialThread sender(queue, serial);
    sender.Run();
    std::this_thread::sleep_for(200ms);

    App::setDebugSink(&recordHandOver);
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> addToWire, releaseToWire, addToHandOver, handOverToWire;
    int64_t expected = 0;
    for (int i = 0; i < rounds; ++i) {
        // 1. Idle queue: add and time until the line is at the device.
        const auto added = Clock::now();
        queue.add(line(i));
        if (!waitLines(fake, ++expected))
            return 2;
        // The hand-over is logged right after the write; let it land before reading it.
        std::this_thread::sleep_for(1ms);
        const auto atDevice = fake.received().back().at;
        addToWire.push_back(ms(atDevice - added));
        addToHandOver.push_back(ms(lastHandOver() - added));
        handOverToWire.push_back(ms(atDevice - lastHandOver()));

        // 2. With the next command queued behind the outstanding one, take the reply.
        queue.add(line(i + 100000));
        std::this_thread::sleep_for(2ms);
        const auto released = Clock::now();
        queue.takeAnsweredHead();
        if (!waitLines(fake, ++expected))
            return 2;
        releaseToWire.push_back(ms(fake.received().back().at - released));
        queue.takeAnsweredHead();
        // Let the sender settle into its idle wait, at a varying phase.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + i % 17));
    }
    print("add -> line at device", addToWire);
    print("  of which add -> sender hands over", addToHandOver);
    print("  of which hand-over -> device", handOverToWire);
    print("reply taken -> next line at device", releaseToWire);
    return 0;
}
