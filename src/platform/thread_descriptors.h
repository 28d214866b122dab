#pragma once
// Descriptor tables of their own for threads that open and close many directories: the
// kernel locks a process's one table on every open and close, and threads that share it
// wait for each other there. A thread with a table of its own reaches a directory open in
// another thread's table through /proc.

#include <sys/stat.h>
#include <sys/types.h>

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

}  // namespace platform
