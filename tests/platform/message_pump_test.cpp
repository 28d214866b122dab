// The pump of long work lets events through at its first call and then at most every
// interval by its own clock, which the test moves by hand.
#include "platform/message_pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

using std::chrono::milliseconds;

TEST(MessagePump, LetsEventsThroughAtMostEveryIntervalByItsClock) {
    std::chrono::steady_clock::time_point now{};
    platform::MessagePump pump([&now] { return now; });
    int delivered = 0;
    auto post = [&delivered] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&delivered] { ++delivered; }, Qt::QueuedConnection);
    };
    post();
    pump.Process();
    EXPECT_EQ(delivered, 1);  // the first call lets them through
    post();
    now += platform::MessagePump::kInterval - milliseconds(1);
    pump.Process();
    EXPECT_EQ(delivered, 1);  // a clock check only
    now += milliseconds(1);
    pump.Process();
    EXPECT_EQ(delivered, 2);
    // Another pump keeps its own time.
    post();
    platform::MessagePump other([&now] { return now; });
    other.Process();
    EXPECT_EQ(delivered, 3);
}

}  // namespace
