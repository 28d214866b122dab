#pragma once
// The tree walk: fills the directory table breadth-first from the start directory and
// totals each directory's own files and bytes, rounded up to the cluster size or as the
// space they take on disk.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fs_probe.h"
#include "platform/message_box.h"
#include "tally/counting.h"
#include "tally/dir_table.h"
#include "tally/exclude_rules.h"
#include "tally/file_facts.h"
#include "tally/outcome.h"
#include "tally/sort_dirs.h"

namespace tally {

// The caption of a directory being totalled: "Totalling " and its path, made from the
// table only when it is shown (a path costs as much as it is long, and few are shown).
// The record must be in the table: the text can be made until the walk's next caption.
struct DirectoryCaption {
    const DirectoryResult* Table = nullptr;
    std::int32_t Index = 0;
    std::string Text() const;
};

// What the walk tells the one who shows its progress, and asks of them. SetCaption is
// called for every directory and must be cheap; RepaintNow shows the caption at once.
// CancelRequested is polled between entries, while the walk lets events through (so a
// Cancel button can answer); true stops the walk.
class WalkProgress {
public:
    virtual ~WalkProgress() = default;
    virtual void SetCaption(std::string_view text) = 0;
    virtual void SetCaption(const DirectoryCaption& caption) = 0;
    virtual void RepaintNow() = 0;
    virtual bool CancelRequested() const = 0;
};

// How many threads read directories ahead of a walk on this machine: one per usable
// processor, up to a limit; 0 with a single processor.
int DefaultScanThreads();

// The threads of a walk sized by waiting: DefaultScanThreads() at first, and more, up to
// kMostScanThreadsByWaiting, while the threads that read spend their time blocked in the
// file system (a network or FUSE file system that answers each request late), on any
// number of processors. The walk's default.
constexpr int kScanThreadsByWaiting = -1;
constexpr int kMostScanThreadsByWaiting = 64;
// Sized by waiting from initial threads at first (a process sharing the processors with
// others); kScanThreadsByWaiting starts from DefaultScanThreads().
constexpr int ScanThreadsByWaitingFrom(int initial) {
    return -2 - initial;
}

// Directories a threaded walk holds found and not yet taken into the table, at most, before
// its threads wait for it to catch up, so that they hold a small part of the table.
inline constexpr long kMostInHand = 1 << 18;

// Walks a tree into an emptied table as ScanTree does (same contract); another walker may
// spread the work over processes.
class TreeScanner {
public:
    virtual ~TreeScanner() = default;
    virtual Outcome ScanTree(platform::MessageResponder& boxes, platform::ProbeSession& probe,
                             DirectoryResult& r, const std::string& path, Counting counting,
                             WalkProgress& progress, int scanThreads,
                             const ExcludeRules* excludes) = 0;
};

// Empties the table, walks startDir counting as counting says (see Counting), rolls up
// with r.Filter() and sorts by sort (none: no sort). Done: the table holds the result.
// Cancelled: the user stopped the walk. Failed: the start directory cannot be read, or the
// walk stopped because the table is full, memory ran out or a total overflows, after an
// error box. The table holds no usable result unless Done. scanThreads threads read
// directories ahead of the walk (0: the calling thread reads them); the table comes out
// the same either way, and none of them runs on after the call. What excludes leaves out
// is not entered or not counted (nullptr: nothing); a directory below the start that
// could not be read gets kMarkReadError. scanner walks instead of ScanTree when given (it
// finds out none of asked). What asked names is found out about the files into the
// header's Facts (ScanTree); the walk is the same with it as without. Its error boxes go to
// boxes; the free space of the drive is asked in probe.
Outcome RunTotalling(platform::MessageResponder& boxes, platform::ProbeSession& probe,
                     DirectoryResult& r, const std::string& startDir, Counting counting,
                     std::optional<SortKey> sort, WalkProgress& progress,
                     int scanThreads = DefaultScanThreads(), const ExcludeRules* excludes = nullptr,
                     TreeScanner* scanner = nullptr, FactsAsked asked = {});

// The breadth-first walk of path into the table (already emptied) and the roll-up; sets
// ResultPath (path with a "/" at its end), ResultTime, FreeSpace, MaxLevel, NameWidth,
// GraphMax, GraphMin and the making (names as on disk). Stops early, without the roll-up, when
// cancelled or failed. The threads hold at most about mostInHand directories ahead of the table.
// Facts are those asked (none: empty), with each record's NewestFile when the ages are asked.
Outcome ScanTree(platform::MessageResponder& boxes, platform::ProbeSession& probe,
                 DirectoryResult& r, const std::string& path, Counting counting,
                 WalkProgress& progress, int scanThreads = DefaultScanThreads(),
                 const ExcludeRules* excludes = nullptr, long mostInHand = kMostInHand,
                 FactsAsked asked = {});

// The header of a walk of path about to begin: ResultPath (path with a "/" at its end),
// ResultTime now, FreeSpace of its drive (asked in probe), and the shape of no table.
void BeginWalkResult(platform::ProbeSession& probe, DirectoryResult& r, const std::string& path);

// One share of a walk spread over processes: the directory at Below (its path below the
// walk's start Start, on-disk names; "" for the start itself).
struct WalkShare {
    std::string Start;
    std::string Below;
};

// What a share's walk learnt of the file system, for the next share the same process walks:
// the threads it was sized to by waiting, and whether they waited (nothing learnt: 0, false).
struct WalkPace {
    int Threads = 0;
    bool Slow = false;
};

// What the walk of a share gives besides its records.
struct ShareEnd {
    // The first record not read (r.LastIndex() + 1 when every one was).
    std::int32_t UnreadFrom = 0;
    // Counting space on disk: the files of several links met, with their records, in table
    // order. Not in the records' own sizes: the whole walk counts each file once, in its
    // own order.
    std::vector<std::pair<std::int32_t, LinkedFile>> Links;
    // Given: the pace the process's last share ended at, which this one begins at (sized by
    // waiting); then the pace this one ended at.
    WalkPace Pace;
};

// Empties r and walks the share into it breadth-first as ScanTree walks (record 0 is the
// share's directory, with Level 1 and no name; names stay as on disk; nothing is rolled up
// and the header is left alone). The share's directory is opened as the whole walk would
// open it below its parent: a mount point, a symbolic link or an excluded directory gets no
// entries, and one that cannot be read kMarkReadError. split is asked after each directory
// taken into the table; when it says true the walk ends there, leaving the records after
// it found but not read. Whenever progress is polled, the last caption set names the
// directory after which a split asked then ends the walk. Cancelled and Failed as ScanTree (r then
// holds no usable share).
Outcome ScanShare(platform::MessageResponder& boxes, DirectoryResult& r, const WalkShare& share,
                  Counting counting, WalkProgress& progress, int scanThreads,
                  const ExcludeRules* excludes, const std::function<bool()>& split, ShareEnd& end);

// Appends a record with parent, level and name; nullptr when the table cannot take it.
TDirRecord* AddDirRecord(DirectoryResult& r, std::int32_t parent, std::int16_t level,
                         std::string_view name);

// The display form that older results files store a name in: a capitalised 8.3 name gets
// a capital initial only. The result has the same length as name. Names are shown, sorted
// and saved as they are on disk; this form only finds a directory in such a file.
std::string DisplayName(std::string_view name);

}  // namespace tally
