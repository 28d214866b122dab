#pragma once
// The two ways a walk counts bytes, and the files of several links that "Space on disk"
// counts once.

#include <cstdint>
#include <unordered_set>

#include "tally/size_value.h"

namespace tally {

struct Counting {
    // Each file's size rounded up to Cluster and each subdirectory entry one cluster in its
    // parent (Cluster 0: exact sizes, entries nothing).
    SizeValue Cluster;
    // "Space on disk" instead (Cluster unused): the blocks each file and directory takes,
    // a directory's own in its own size, a file of several links once per walk.
    bool SpaceOnDisk = false;
};

// A file of more than one link, met at one of its links.
struct LinkedFile {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t DiskBytes = 0;
};

// The files of more than one link that a walk has counted: each is counted at the first of
// its links that is offered, which the walk does in table order. Only such files are kept.
class CountedLinks {
public:
    // The bytes to count for this link: all of the file's the first time (first is then
    // set true when given), 0 after. Throws std::bad_alloc.
    std::int64_t BytesToCount(const LinkedFile& link, bool* first = nullptr);

private:
    struct Key {
        std::uint64_t Device;
        std::uint64_t Inode;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    std::unordered_set<Key, KeyHash> counted_;
};

}  // namespace tally
