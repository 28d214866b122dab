#pragma once
// What the file-system probe and its worker process say to each other over their channel
// (a connected pair of stream sockets: neither side is killed by SIGPIPE when the other has
// gone, and a send says so instead). One question at a time, each a fixed head and a path, each
// answered by one reply or, for a listing, by a run of replies whose last has More == 0.

#include <climits>
#include <cstdint>

namespace platform::probe {

enum class Question : std::uint32_t {
    Stat,           // following links; Values[0] = st_mode
    Space,          // statfs; Values[0] = f_bavail, Values[1] = fragment size
    OpenDirectory,  // open as a directory and close again
    RealPath,       // every link resolved; the payload is the path
    // Links not followed; payloads of entries, each a kind (kListedDirectory, kListedLink)
    // and a NUL-ended name; the last reply's Error: a read that ended the listing early.
    ListSubdirectories,
    CreateFile,  // exclusively, never through a link; kept open by the worker
    WriteByte,   // Argument: the byte; to the file created
    FlushFile,   // fsync of the file created
    CloseFile,
    RemoveFile,      // unlinks the path when it is still the file created
    SyncFileSystem,  // syncfs of the file system that holds the path
};

struct Request {
    Question Asked;
    std::int32_t Argument;
    std::uint32_t PathLength;  // the path follows, without its NUL
};

struct Reply {
    std::int32_t Error;  // errno of the failed call, 0 on success
    std::uint32_t More;  // a listing: 1 while more replies follow
    std::uint32_t PayloadLength;
    std::uint32_t Unused;
    std::int64_t Values[2];
};

// The longest path a question may carry (a longer one fails with ENAMETOOLONG unasked), and
// the largest payload of one reply.
constexpr std::uint32_t kMostPath = PATH_MAX - 1;
constexpr std::uint32_t kMostPayload = 64 * 1024;

// The kinds of entries a listing sends: a subdirectory, a symbolic link (to anything).
constexpr char kListedDirectory = 'd';
constexpr char kListedLink = 'l';

// The worker's name, as ps shows it.
constexpr char kWorkerName[] = "quillmere-probe";

// The worker's end of the channel once it runs; 0, 1 and 2 are /dev/null, and no other
// descriptor is open.
constexpr int kChannelFd = 3;

}  // namespace platform::probe
