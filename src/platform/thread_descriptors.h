#pragma once
// Descriptor tables of their own for threads that open and close many directories: the
// kernel locks a process's one table on every open and close, and threads that share it
// wait for each other there. A thread with a table of its own reaches a directory open in
// another thread's table through /proc.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform {

// Whether a thread's descriptors can be reached from another thread (/proc is there).
bool OtherThreadsDescriptorsReachable();
// Gives the calling thread a descriptor table of its own holding only standard input,
// output and error; false (the thread shares its table as before) where the kernel cannot.
[[nodiscard]] bool UseOwnDescriptorTable();
// The calling thread's id, for ReopenDirectoryOf.
pid_t ThisThread();
// Opens again the directory open at fd in the table of thread (of this process), as a
// descriptor of the caller's table; -1 when it cannot.
[[nodiscard]] int ReopenDirectoryOf(pid_t thread, int fd);
// Closes fd. The raw call: ThreadSanitizer keeps one record of descriptors for the whole
// process, and the same number open in two tables would look like a race to it.
void CloseDescriptor(int fd);
// fstat of fd, for the same reason by another entry of the system; false when it fails.
[[nodiscard]] bool StatDescriptor(int fd, struct stat& st);

// Descriptors of one thread's table that it no longer needs, closed a few at a time: the
// kernel gives an open the lowest free number, so directories read one after another in a
// table of their own are mostly numbered in a row, and each such run is closed by one call.
class BatchedCloses {
public:
    static constexpr std::size_t kMost = 16;  // held at most; the caller budgets for them

    BatchedCloses() = default;
    ~BatchedCloses() { CloseAll(); }
    BatchedCloses(const BatchedCloses&) = delete;
    BatchedCloses& operator=(const BatchedCloses&) = delete;

    // fd is closed with the others, at once when it makes kMost.
    void Add(int fd);
    // Closes every descriptor held.
    void CloseAll();
    bool Empty() const { return count_ == 0; }

private:
    int fds_[kMost];
    std::size_t count_ = 0;
};

}  // namespace platform
