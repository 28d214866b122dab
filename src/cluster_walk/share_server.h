#pragma once
// Every rank but 0: walks the shares rank 0 hands out, each with the program's own threaded
// walk, and sends back what it found, until rank 0 says the program ends.

#include "platform/message_box.h"

namespace cluster_walk {

class Link;

// How a rank's part of the program ended: its exit status, and whether a rank of the run
// was lost (then the status is 1, and no process may wait for the others at MPI's end).
struct ServedEnd {
    int Status = 0;
    bool RankLost = false;
};

// Serves walks until rank 0 ends the program; scanThreads threads read ahead of each share's
// walk. Rank 0 silent past the link's limit ends the run.
[[nodiscard]] ServedEnd ServeShares(platform::MessageResponder& boxes, Link& link, int scanThreads);

}  // namespace cluster_walk
