#include "tally/directory_scan.h"

#include <cmath>
#include <new>

#include "tally/dir_record.h"

namespace tally {

std::string_view DirectoryScan::Subdirectory(std::size_t k) const {
    const std::uint32_t begin = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(names_).substr(begin, ends_[k] - begin);
}

void DirectoryScan::AddSubdirectory(std::string_view name) {
    names_ += name;
    ends_.push_back(static_cast<std::uint32_t>(names_.size()));
}

void DirectoryScan::Clear() {
    End = ScanEnd::Complete;
    OwnFiles = 0;
    OwnSize = SizeValue();
    Unreadable = false;
    Descriptor = -1;
    Links.clear();
    names_.clear();
    ends_.clear();
}

SizeValue Rounded(std::int64_t size, SizeValue cluster) {
    SizeValue f = SizeValue::Narrow(static_cast<Extended>(size));
    const Extended c = cluster.Widen();
    if (c > 0) {
        const SizeValue q = SizeValue::Narrow(std::trunc(f.Widen() / c));
        const SizeValue m = SizeValue::Narrow(c * q.Widen());
        if (m != f) f = SizeValue::Narrow(m.Widen() + c);
    }
    return f;
}

namespace {

// A directory's own blocks: the open one's, or those of one that could not be opened.
std::int64_t DirectoryDiskBytes(const platform::DirSearch& search, bool opened,
                                const DirectoryPlace& place) {
    if (opened) return search.OwnDiskBytes();
    if (place.Start) return platform::UnopenedDirectoryDiskBytes(-1, place.Name);
    return place.Parent < 0 ? 0 : platform::UnopenedDirectoryDiskBytes(place.Parent, place.Name);
}

// One file entry: rounded up to the cluster, or its blocks (kept aside when it has more
// links than one).
void AddFile(const platform::DirEntry& entry, Counting counting, DirectoryScan& scan) {
    scan.OwnFiles = AddCount(scan.OwnFiles, 1);
    if (!counting.SpaceOnDisk) {
        scan.OwnSize += Rounded(entry.Size, counting.Cluster);
    } else if (entry.Linked) {
        scan.Links.push_back({entry.Device, entry.Inode, entry.DiskBytes});
    } else {
        scan.OwnSize += SizeValue::FromCount(entry.DiskBytes);
    }
}

}  // namespace

void ReadDirectory(platform::DirSearch& search, const DirectoryPlace& place, Counting counting,
                   DescriptorBudget& budget, DirectoryScan& scan,
                   const std::function<bool()>& stopPoll, SubdirectoryHandover* handover) {
    const bool opened =
        !place.Excluded &&
        (place.Start ? search.OpenStart(place.Name) : search.OpenBelow(place.Parent, place.Name));
    scan.Unreadable = !opened && !place.Excluded && search.OpenRefused();
    const SizeValue entryCluster = counting.SpaceOnDisk ? SizeValue() : counting.Cluster;
    platform::DirEntry entry;
    try {
        if (counting.SpaceOnDisk)
            scan.OwnSize = SizeValue::FromCount(DirectoryDiskBytes(search, opened, place));
        while (opened && search.Next(entry)) {
            if (stopPoll()) {
                scan.End = ScanEnd::Stopped;
                break;
            }
            if (entry.IsDirectory) {
                scan.AddSubdirectory(entry.Name);
                scan.OwnSize += entryCluster;
                if (handover) handover->Found(search.Descriptor(), entry.Name);
            } else if (!place.Excludes || !place.Excludes->Excludes(entry.Name, place.Below)) {
                AddFile(entry, counting, scan);
            }
        }
    } catch (const SizeOverflow&) {
        scan.End = ScanEnd::Overflow;
    } catch (const std::bad_alloc&) {
        scan.End = ScanEnd::NoMemory;
    }
    if (handover && handover->KeepsDescriptor()) {
        static_cast<void>(search.Release());
    } else if (scan.End == ScanEnd::Complete && scan.Subdirectories() > 0 && budget.Take()) {
        scan.Descriptor = search.Release();
    } else {
        search.Close();
    }
}

}  // namespace tally
