/*
 * Runs Qt's pending events from inside long work, with the time of the last run shared by both
 * functions.
 */
#include "platform/message_pump.h"

#include <QCoreApplication>
#include <chrono>

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kInterval = std::chrono::milliseconds(20);
Clock::time_point lastRun;
}  // namespace

void ProcessMessagesNow() {
    // Stamped before the events run, so a handler that calls ProcessMessages within 20 ms returns
    // at once.
    lastRun = Clock::now();
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void ProcessMessages() {
    if (Clock::now() - lastRun >= kInterval) ProcessMessagesNow();
}

}  // namespace platform
