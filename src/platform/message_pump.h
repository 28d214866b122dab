#pragma once
// Lets the event loop run during long work, so that Cancel and repaints stay live.
// Called as often as the work likes; it handles events at most every ~20 ms and is a
// clock check otherwise, so a walk of a million entries is not slowed.

namespace platform {

void ProcessMessages();
// Handles pending events now, whatever the time since the last run.
void ProcessMessagesNow();

}  // namespace platform
