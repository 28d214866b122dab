#pragma once
// Lets the event loop run during long work, so that Cancel and repaints stay live.

#include <chrono>
#include <optional>
#include <utility>

#include "platform/clock.h"

namespace platform {

// The pump of one piece of long work (a walk, a print), called as often as the work likes:
// it handles events at most every kInterval by its clock and is a clock check otherwise, so
// a walk of a million entries is not slowed.
class MessagePump {
public:
    explicit MessagePump(SteadyNow now = SystemSteadyClock()) : now_(std::move(now)) {}

    static constexpr std::chrono::milliseconds kInterval{20};

    // Handles pending events when it never has, or kInterval has passed since it last did.
    void Process();

private:
    SteadyNow now_;
    std::optional<std::chrono::steady_clock::time_point> lastRun_;
};

// Handles pending events now.
void ProcessMessagesNow();

}  // namespace platform
