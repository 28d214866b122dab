#pragma once
// The subdirectories of an export written on other threads while the walk writes what comes
// before them: each is written whole into text of its own, which the walk puts in its place
// when it comes to it, so the export is the same byte for byte as one written in turn.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "script_output/export_writer.h"

namespace script_output {

struct ExportSubtree {
    // Where it is: its parent's descriptor (open until the subtree is written), the parent's
    // paths below the start and in full, the subtree's depth below the start, its name.
    int ParentFd = -1;
    std::string ParentBelow;
    std::string ParentPath;
    int Depth = 0;
    std::string Name;
    // What writing it gave: the text of the entry and all below it, the directories that
    // could not be read, what it counted, and whether its own directory was entered.
    std::string Text;
    UnreadableDirectories Unreadable;
    ExportCounts Counts;
    bool Entered = false;

private:
    friend class ExportSubtrees;
    std::atomic<int> state_{0};
};

class ExportSubtrees {
public:
    // Up to threads threads, started as subtrees wait for them, write what is added, oldest
    // first, each with write (which may add more).
    ExportSubtrees(int threads, std::function<void(ExportSubtree&)> write);
    // Stop, then waits for the threads.
    ~ExportSubtrees();
    ExportSubtrees(const ExportSubtrees&) = delete;
    ExportSubtrees& operator=(const ExportSubtrees&) = delete;

    // Queues subtree for the threads. Throws std::bad_alloc.
    void Add(const std::shared_ptr<ExportSubtree>& subtree);
    // True when no thread had begun subtree: the caller writes it itself. False once another
    // has written it (waiting for it).
    [[nodiscard]] bool ClaimOrWait(ExportSubtree& subtree);
    // Nothing queued is begun after this; what is being written is finished.
    void Stop();
    bool Stopping() const { return stopping_.load(std::memory_order_relaxed); }

private:
    void Work();

    std::function<void(ExportSubtree&)> write_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable written_;
    std::deque<std::shared_ptr<ExportSubtree>> queue_;
    std::atomic<bool> stopping_{false};
    // Under mutex_: the threads waiting for a subtree, the most and those started.
    std::size_t idle_ = 0;
    std::size_t most_;
    std::vector<std::thread> threads_;
};

}  // namespace script_output
