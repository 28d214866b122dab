/*
 * Counts the processors in the calling thread's affinity mask, or takes the standard library's
 * hint, which may be 0, when the mask cannot be read.
 */
#include "platform/processors.h"

#include <sched.h>

#include <thread>

namespace platform {

int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace platform
