#include "tally/descriptor_budget.h"

#include <sys/resource.h>

#include <algorithm>

namespace tally {

namespace {
constexpr rlim_t kReserve = 64;  // for the reading threads, Qt and whatever else is open
constexpr rlim_t kFewest = 4;
constexpr rlim_t kMost = 1 << 16;

int BudgetOfLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return kFewest;
    const rlim_t half = limit.rlim_cur == RLIM_INFINITY ? kMost : limit.rlim_cur / 2;
    return static_cast<int>(std::clamp(half > kReserve ? half - kReserve : 0, kFewest, kMost));
}
}  // namespace

DescriptorBudget::DescriptorBudget() : left_(BudgetOfLimit()) {}

}  // namespace tally
