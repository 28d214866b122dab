#pragma once
// QUILLMERE_MPI_TIMELINE: rank 0 tells on standard error, as it happens, which rank is
// handed which shares, which is asked to split, what it gives and what comes back, each
// line with the seconds since the walk began. For measuring and for the tests of balance.

#include <chrono>
#include <cstdint>
#include <vector>

#include "cluster_walk/share_messages.h"

namespace cluster_walk {

class WalkTimeline {
public:
    WalkTimeline();
    void Begin();
    void Handed(int rank, const std::vector<ShareOrder>& orders) const;
    void Split(int rank, std::int32_t unread) const;
    void Gave(int rank, const GivenWork& given) const;
    void Back(int rank, std::int32_t share, const ReadShare& walked) const;

private:
    void Line(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    bool on_;
    std::chrono::steady_clock::time_point begun_{};
};

}  // namespace cluster_walk
