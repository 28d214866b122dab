#pragma once
// Every rank but 0: walks the shares rank 0 hands out, each with the program's own threaded
// walk, and sends back what it found, until rank 0 says the program ends.

namespace cluster_walk {

class Link;

// Serves walks until rank 0 ends the program; scanThreads threads read ahead of each share's
// walk. Returns the rank's exit status. Rank 0 silent past the link's limit ends the run.
int ServeShares(Link& link, int scanThreads);

}  // namespace cluster_walk
