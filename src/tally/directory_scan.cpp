#include "tally/directory_scan.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "tally/dir_record.h"
#include "tally/stat_blocks.h"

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
    Facts.Clear();
    LinkFacts.clear();
    names_.clear();
    ends_.clear();
}

namespace {

// A directory's own blocks: the open one's, or those of one that could not be opened.
std::int64_t DirectoryDiskBytes(const platform::DirSearch& search, bool opened,
                                const DirectoryPlace& place) {
    if (opened) return search.OwnDiskBytes();
    if (place.Start) return platform::UnopenedDirectoryDiskBytes(-1, place.Name);
    return place.Parent < 0 ? 0 : platform::UnopenedDirectoryDiskBytes(place.Parent, place.Name);
}

// Entries a reading asks about in turn before it shares the rest with others (a small
// directory is not worth sharing), how many make a block, and how many shared blocks no
// one has claimed the reader lets wait before it describes one itself. On a slow file system
// each entry waits for an answer: every directory is shared, in blocks of a few.
constexpr std::size_t kReadAlone = 1024;
constexpr std::size_t kBlockEntries = 256;
constexpr std::size_t kSlowBlockEntries = 4;
constexpr std::size_t kMostUnclaimed = 4;
// Entries read between two stop polls (a poll costs more than most entries).
constexpr std::uint32_t kPollEvery = 16;

// Lets others claim from blocks while it lives.
class Entered {
public:
    Entered(FileStatSharing& sharing, StatBlocks& blocks) : sharing_(sharing), blocks_(blocks) {
        sharing_.Enter(blocks_);
    }
    ~Entered() { sharing_.Leave(blocks_); }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

private:
    FileStatSharing& sharing_;
    StatBlocks& blocks_;
};

// The reading of one open directory: counts its entries into the scan in search order.
class Reading {
public:
    Reading(platform::DirSearch& search, const DirectoryPlace& place, Counting counting,
            DirectoryScan& scan, SubdirectoryHandover* handover)
        : search_(search),
          place_(place),
          counting_(counting),
          scan_(scan),
          handover_(handover),
          own_(scan.OwnSize, counting.SpaceOnDisk ? SizeValue() : counting.Cluster) {}

    // Reads up to limit entries, asking about each in turn; true when there may be more.
    bool InTurn(std::size_t limit, const std::function<bool()>& stopPoll);
    // Reads the rest, sharing out the asking in blocks of blockEntries.
    void Shared(FileStatSharing& sharing, const std::function<bool()>& stopPoll,
                std::size_t blockEntries);
    // The own size of the entries counted.
    SizeValue OwnSize() const { return own_.Value(); }

private:
    bool Stop(const std::function<bool()>& stopPoll);
    void List(std::string_view name);
    void Count(const platform::DirEntry& entry, std::string_view name, bool listed);
    void Count(const StatBlock& block);
    void AddFile(const platform::DirEntry& entry, std::string_view name);
    void AddFacts(const platform::DirEntry& entry, std::string_view name);

    platform::DirSearch& search_;
    const DirectoryPlace& place_;
    const Counting counting_;
    DirectoryScan& scan_;
    SubdirectoryHandover* handover_;
    OwnSum own_;  // begun at the directory's own blocks when they count
    std::uint32_t entries_ = 0;
    std::size_t inBlocks_ = 0;  // entries in blocks, not counted yet
};

bool Reading::InTurn(std::size_t limit, const std::function<bool()>& stopPoll) {
    platform::DirEntry entry;
    for (std::size_t n = 0; n < limit; ++n) {
        if (!search_.Next(entry)) return false;
        if (Stop(stopPoll)) return false;
        Count(entry, entry.Name, false);
    }
    return true;
}

// Subdirectories are listed and handed over as they are found; files are asked about by
// whoever claims their block, and every entry is counted when its block comes back.
void Reading::Shared(FileStatSharing& sharing, const std::function<bool()>& stopPoll,
                     std::size_t blockEntries) {
    StatBlocks blocks(search_.Descriptor(), sharing.UnclaimedBlocks());
    const Entered entered(sharing, blocks);
    platform::DirEntry entry;
    while (search_.NextNamed(entry)) {
        if (Stop(stopPoll)) return;
        // One that needs no asking, with none before it waiting, is counted at once (a
        // directory of subdirectories shares nothing).
        if (entry.Described && inBlocks_ == 0) {
            Count(entry, entry.Name, false);
            continue;
        }
        if (entry.IsDirectory) List(entry.Name);
        StatBlock& block = blocks.Filling();
        block.Add(entry, entry.IsDirectory);
        ++inBlocks_;
        if (block.Size() < blockEntries) continue;
        blocks.Share();
        sharing.Shared();
        while (const std::unique_ptr<StatBlock> done = blocks.TakeOldest(false)) Count(*done);
        if (blocks.Unclaimed() <= kMostUnclaimed) continue;
        if (StatBlock* own = blocks.Claim()) blocks.Describe(*own);
    }
    blocks.Share();
    while (const std::unique_ptr<StatBlock> done = blocks.TakeOldest(true)) Count(*done);
}

// Polls before the first entry and every kPollEvery after it; true when the reading is to
// stop (the scan then ends Stopped).
bool Reading::Stop(const std::function<bool()>& stopPoll) {
    if (entries_++ % kPollEvery != 0 || !stopPoll()) return false;
    scan_.End = ScanEnd::Stopped;
    return true;
}

void Reading::List(std::string_view name) {
    scan_.AddSubdirectory(name);
    if (handover_) handover_->Found(search_.Descriptor(), name);
}

// One entry, asked about; listed: a subdirectory already listed.
void Reading::Count(const platform::DirEntry& entry, std::string_view name, bool listed) {
    if (entry.IsDirectory) {
        if (!listed) List(name);  // also one that has become a directory since it was read
        own_.AddCluster();
    } else if (!place_.Excludes || !place_.Excludes->Excludes(name, place_.Below)) {
        AddFile(entry, name);
    }
}

// One file entry: rounded up to the cluster, or its blocks (kept aside when it has more
// links than one).
void Reading::AddFile(const platform::DirEntry& entry, std::string_view name) {
    scan_.OwnFiles = AddCount(scan_.OwnFiles, 1);
    if (!counting_.SpaceOnDisk) {
        own_.AddRounded(entry.Size);
    } else if (entry.Linked) {
        scan_.Links.push_back({entry.Device, entry.Inode, entry.DiskBytes});
    } else {
        own_.Add(entry.DiskBytes);
    }
    if (place_.Facts) AddFacts(entry, name);
}

void Reading::AddFacts(const platform::DirEntry& entry, std::string_view name) {
    if (!counting_.SpaceOnDisk) {
        scan_.Facts.Add(*place_.Facts, name,
                        RoundedBytes(*place_.Facts, entry.Size, counting_.Cluster), entry.Owner,
                        entry.Modified);
    } else if (entry.Linked) {
        scan_.LinkFacts.push_back({std::string(name), entry.Owner, entry.Modified});
    } else {
        scan_.Facts.Add(*place_.Facts, name, entry.DiskBytes, entry.Owner, entry.Modified);
    }
}

void Reading::Count(const StatBlock& block) {
    for (const StatBlock::Item& item : block.Items()) {
        if (!item.Gone) Count(item.Entry, block.Name(item), item.Listed);
    }
    inBlocks_ -= block.Size();
}

}  // namespace

void ReadDirectory(platform::DirSearch& search, const DirectoryPlace& place, Counting counting,
                   DescriptorBudget& budget, DirectoryScan& scan,
                   const std::function<bool()>& stopPoll, SubdirectoryHandover* handover,
                   FileStatSharing* sharing) {
    const bool opened =
        !place.Excluded && (place.Start ? search.OpenStart(place.Name)
                                        : search.OpenBelow(place.Parent, place.Name, place.Traits));
    scan.Unreadable = !opened && !place.Excluded && search.OpenRefused();
    try {
        if (counting.SpaceOnDisk)
            scan.OwnSize = SizeValue::FromCount(DirectoryDiskBytes(search, opened, place));
        if (opened) {
            Reading reading(search, place, counting, scan, handover);
            const bool slow = sharing && sharing->Slow();
            const std::size_t alone = slow      ? 0
                                      : sharing ? kReadAlone
                                                : std::numeric_limits<std::size_t>::max();
            if (reading.InTurn(alone, stopPoll) && sharing)
                reading.Shared(*sharing, stopPoll, slow ? kSlowBlockEntries : kBlockEntries);
            scan.OwnSize = reading.OwnSize();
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
    } else if (!place.Closes) {
        search.Close();
    } else if (const int fd = search.Release(); fd >= 0) {
        place.Closes->Add(fd);
    }
}

}  // namespace tally
