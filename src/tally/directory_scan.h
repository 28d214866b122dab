#pragma once
// Reading one directory of a walk into what the table needs of it: its own files and bytes
// and the names of its subdirectories, in the order the directory search returns them. The
// walk reads on its own thread or lets scan-ahead workers read for it; both use this one
// function, so both give the same table.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dir_search.h"
#include "platform/thread_descriptors.h"
#include "tally/counting.h"
#include "tally/descriptor_budget.h"
#include "tally/directory_facts.h"
#include "tally/exclude_rules.h"
#include "tally/own_sum.h"
#include "tally/size_value.h"

namespace tally {

enum class ScanEnd {
    Complete,  // every entry was read (or the directory could not be opened: no entries)
    Stopped,   // the stop poll asked to stop
    Overflow,  // a sum went beyond a size value
    NoMemory,
};

// Where a directory of the walk is opened: the start directory by its path, any other by
// its name below the open descriptor of its parent (-1 when that could not be opened).
struct DirectoryPlace {
    bool Start = false;
    int Parent = -1;
    std::string_view Name;  // the path of the start directory
    // Left out by an exclude pattern: not opened, no entries (as a mount point).
    bool Excluded = false;
    // The patterns its files are matched with (none: every file counts), and its path
    // below the start directory when a pattern needs it.
    const ExcludeRules* Excludes = nullptr;
    std::string_view Below;
    // What the walk asks about its files (nullptr: nothing).
    const FactsRequest* Facts = nullptr;
    // What is known of the start directory's file system, which the walk does not leave.
    platform::FileSystemTraits Traits;
    // Where its descriptor goes once read, when it is not kept: closed with others later
    // (budgeted by the caller); nullptr: closed at once.
    platform::BatchedCloses* Closes = nullptr;
};

struct DirectoryScan {
    ScanEnd End = ScanEnd::Complete;
    std::int32_t OwnFiles = 0;
    // Every file rounded up to the cluster, every subdirectory entry one cluster, added in
    // search order (the order matters: a size value keeps 40 bits). Counting space on disk:
    // the directory's own blocks, then those of each file of one link, in search order.
    SizeValue OwnSize;
    // Counting space on disk: the files of several links, in search order, not in OwnSize
    // (the walk counts each once, in table order). They are in OwnFiles.
    std::vector<LinkedFile> Links;
    // The facts asked about its files; the files of several links among them only in
    // LinkFacts (one for each of Links), for the walk to count once.
    DirectoryFacts Facts;
    struct LinkFact {
        std::string Name;
        std::uint32_t Owner;
        std::int64_t Modified;
    };
    std::vector<LinkFact> LinkFacts;
    // The directory was there but could not be read (no permission, an I/O error).
    bool Unreadable = false;
    // The directory, still open, when it has subdirectories and the budget allowed keeping
    // it (one descriptor of the budget, which whoever closes it gives back); else -1.
    int Descriptor = -1;

    std::size_t Subdirectories() const { return ends_.size(); }
    std::string_view Subdirectory(std::size_t k) const;
    void AddSubdirectory(std::string_view name);
    // Empty again, keeping the memory of the names for the next directory.
    void Clear();

private:
    std::string names_;                // the names one after another
    std::vector<std::uint32_t> ends_;  // where each ends in names_
};

// Told of each subdirectory as soon as the reading finds it, so that it can be read by
// another thread while its directory is still being read.
class SubdirectoryHandover {
public:
    virtual ~SubdirectoryHandover() = default;
    // dirFd is the directory being read, open until the reading ends. Throws std::bad_alloc.
    virtual void Found(int dirFd, std::string_view name) = 0;
    // Whether the handover keeps the directory's descriptor open after the reading (for
    // opening the subdirectories handed over); it then closes it itself.
    virtual bool KeepsDescriptor() const = 0;
};

class StatBlocks;

// Lets other threads ask the system about the files of a large directory while it is read.
class FileStatSharing {
public:
    virtual ~FileStatSharing() = default;
    // Counts the shared blocks no one has claimed, over every reading.
    virtual std::atomic<long>& UnclaimedBlocks() = 0;
    // Others may claim blocks from blocks from now on, until Leave.
    virtual void Enter(StatBlocks& blocks) = 0;
    // A block was shared: a helper that sleeps is woken.
    virtual void Shared() = 0;
    // No one claims from blocks after this returns.
    virtual void Leave(StatBlocks& blocks) = 0;
    // The threads that read wait for the file system (they grew by waiting): the files of
    // every directory are then shared, in small blocks, each block a request in flight.
    virtual bool Slow() const = 0;
};

// Reads the directory at place with search into scan (which starts empty), counting as
// counting says, and keeps it open in scan.Descriptor when it has subdirectories and budget
// has a descriptor left, unless handover keeps it. stopPoll is called before the first entry and
// every 16th after it; when it returns true the reading ends, Stopped. Each subdirectory is told to
// handover (when given) as it is found. Files that place.Excludes leaves out are not counted;
// subdirectories are all listed. With sharing, the files of a large directory (of any, when
// the file system is slow) are asked about by other threads too; the scan is the same.
void ReadDirectory(platform::DirSearch& search, const DirectoryPlace& place, Counting counting,
                   DescriptorBudget& budget, DirectoryScan& scan,
                   const std::function<bool()>& stopPoll, SubdirectoryHandover* handover = nullptr,
                   FileStatSharing* sharing = nullptr);

}  // namespace tally
