#include "tally/counting.h"

#include <functional>

namespace tally {

std::size_t CountedLinks::KeyHash::operator()(const Key& k) const noexcept {
    // Inodes of one file system differ in their low bits; the device mixes in above them.
    return std::hash<std::uint64_t>{}(k.Inode ^ (k.Device * 0x9E3779B97F4A7C15ULL));
}

std::int64_t CountedLinks::BytesToCount(const LinkedFile& link, bool* first) {
    const bool inserted = counted_.insert({link.Device, link.Inode}).second;
    if (first) *first = inserted;
    return inserted ? link.DiskBytes : 0;
}

}  // namespace tally
