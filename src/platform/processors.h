#pragma once
// The processors this process may run on.

namespace platform {

// How many processors the scheduler lets this process use (its affinity mask, so a run
// under `taskset -c 0,1` gets 2); at least 1.
int UsableProcessors();

}  // namespace platform
