/*
 * Handles Qt's pending events, rate-limited in Process and at once in ProcessMessagesNow; without
 * an application object neither handles any.
 */
#include "platform/message_pump.h"

#include <QCoreApplication>

namespace platform {

void MessagePump::Process() {
    const auto now = now_();
    if (lastRun_ && now - *lastRun_ < kInterval) return;
    // Set before the events run, so a handler that calls Process again within kInterval returns at
    // once.
    lastRun_ = now;
    ProcessMessagesNow();
}

void ProcessMessagesNow() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace platform
