#pragma once
// The scan threads chosen in the main window ("Scan Threads" on the "Options 1" page), kept
// between runs: the threads that read a walk's directories besides its own (0 to
// tally::kMostScanThreadsByWaiting), or tally::kScanThreadsByWaiting, the walk's own sizing.
// The command line's --threads is for its run alone and is not kept.

namespace app {

// What was kept; kScanThreadsByWaiting when nothing was, or what was is no such number.
int SavedScanThreads();
// Keeps threads (kScanThreadsByWaiting: keeps nothing, so the default holds).
void SaveScanThreads(int threads);

}  // namespace app
