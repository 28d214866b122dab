#pragma once
// A rank's shares walked side by side on a slow file system: each share's walk waits for
// answers far more than it works, so a rank handed many small shares (directories of a few
// files each) walks several at once rather than waiting for each in turn.

#include <cstddef>
#include <vector>

#include "cluster_walk/share_messages.h"
#include "tally/exclude_rules.h"
#include "tally/tree_walk.h"

namespace cluster_walk {

class Link;

// The most shares of a batch walked at once.
inline constexpr std::size_t kSharesAtOnce = 8;

// Walks orders[first] on, up to kSharesAtOnce at once, each on a thread of its own beginning
// at pace, while this thread (the one that calls MPI) answers rank 0: a split gives the
// shares not begun, or, once all are begun, ends each where it is (its unread directories go
// back with its records); a cancel drops them all. What was walked is added to out; pace
// becomes the pace of the last share to end. Walked unless a share was cancelled or failed.
// Rank 0 silent past the link's limit ends the run. What stops a share's walk is told
// through boxes, from that share's thread.
ShareStatus WalkSideBySide(platform::MessageResponder& boxes, Link& link, const WalkBegin& begin,
                           const tally::ExcludeRules& excludes,
                           const std::vector<ShareOrder>& orders, std::size_t first,
                           int scanThreads, tally::WalkPace& pace, ResultsWriter& out);

}  // namespace cluster_walk
