#pragma once
// The probe's worker: the child process that asks the file system. It runs in a child
// forked from a process that may have many threads, so it makes system calls only (no
// allocation, no library routine that takes a lock), on buffers of its own.

#include <cstddef>

namespace platform::probe {

// Sends all n bytes on the channel fd, again where a signal cut a send short; false when
// the other side has gone. System calls only, so the worker uses it too.
bool WriteAll(int fd, const void* data, std::size_t n);

// Moves the channel to its fixed descriptor, puts /dev/null on standard
// input, output and error, closes every other descriptor, blocks every signal (so that an
// interrupt of the program never cuts a question short, and a test file is always
// removed), then answers questions until the asker closes its end. A test file it created
// and was not asked to remove is removed then, when it is still the file it created.
[[noreturn]] void RunWorker(int channel);

}  // namespace platform::probe
