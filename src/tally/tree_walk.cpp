#include "tally/tree_walk.h"

#include <QFile>
#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "platform/clock.h"
#include "platform/dir_search.h"
#include "platform/drives.h"
#include "platform/file_access.h"
#include "platform/message_box.h"
#include "platform/message_pump.h"
#include "platform/name_text.h"
#include "platform/processors.h"
#include "tally/directory_scan.h"
#include "tally/facts_collector.h"
#include "tally/parent_descriptors.h"
#include "tally/roll_up.h"
#include "tally/scan_ahead.h"
#include "tally/sort_dirs.h"

namespace tally {

namespace {

static_assert(kMaxRecords == 2147483647, "the message below names the table's capacity");
constexpr const char* kTableFull =
    "The directory table is full: more than 2,147,483,647 directories. The walk has been stopped.";
constexpr const char* kNoMemory =
    "There is not enough memory for the directory table. The walk has been stopped.";
constexpr const char* kOverflow = "Floating point overflow. The walk has been stopped.";
// Subdirectories given records between two polls while a directory is taken (a poll costs
// more than a record).
constexpr std::size_t kPollEvery = 64;

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// Whether the display form changes the case of a name: one of at most 8 bytes, or of 8, a
// dot and 3, with no small letter and no blank.
bool HasShortCapitalForm(std::string_view s) {
    const std::size_t n = s.size();
    if (n > 8) {
        if (n > 12) return false;
        const auto dot = s.find('.');
        if (dot == std::string_view::npos) return false;
        const std::size_t p = dot + 1;  // position counted from 1
        if (p + 3 < n || p == n) return false;
        if (s.find('.', p) != std::string_view::npos) return false;
    }
    return std::none_of(s.begin(), s.end(), [](char c) { return IsLower(c) || c == ' '; });
}

SizeValue FreeSpaceOf(platform::ProbeSession& probe, const std::string& path) {
    const std::int64_t bytes = platform::FreeBytes(probe, platform::NameText(path));
    return bytes < 0 ? kSizeMinusOne : SizeValue::Narrow(static_cast<Extended>(bytes));
}

Outcome StopWithError(platform::MessageResponder& boxes, const char* text) {
    platform::MessageDlg(boxes, QString::fromLatin1(text), platform::MsgKind::Error,
                         platform::MsgButtons::Ok);
    return Outcome::Failed;
}

// Done when the start directory can be read. An unreadable directory below it counts as
// empty, but one at the start would make a result of nothing: an error instead.
Outcome StartReadable(platform::MessageResponder& boxes, const std::string& startDir) {
    const QString path = platform::NameText(startDir);
    const int error = platform::DirectoryOpenError(path);
    if (error == 0) return Outcome::Done;
    platform::MessageDlg(boxes,
                         QStringLiteral("Cannot read the directory ") + path +
                             QStringLiteral(". ") + platform::SystemErrorText(error) + '.',
                         platform::MsgKind::Error, platform::MsgButtons::Ok);
    return Outcome::Failed;
}

// Whether a share below the start is entered as the whole walk would enter it from its
// parent; when not, r gets its one record: no entries, kMarkReadError when it was refused.
bool ShareEntered(const WalkShare& share, const ExcludeRules* excludes, DirectoryResult& r) {
    const std::size_t slash = share.Below.rfind('/');
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(share.Below)
                                      : std::string_view(share.Below).substr(slash + 1);
    const std::string parentBelow =
        slash == std::string::npos ? std::string() : share.Below.substr(0, slash);
    bool refused = false;
    if (!excludes || !excludes->Excludes(name, parentBelow)) {
        platform::DirSearch parent;
        platform::DirSearch self;
        const bool parentOpen =
            parent.OpenStart(parentBelow.empty() ? share.Start : share.Start + '/' + parentBelow);
        if (parentOpen && self.OpenBelow(parent.Descriptor(), name)) return true;
        refused = !parentOpen || self.OpenRefused();
    }
    TDirRecord* rec = AddDirRecord(r, -1, 1, {});
    if (!rec) throw std::bad_alloc();
    rec->FirstChild = 1;
    rec->LastChild = 0;
    rec->OwnFiles = rec->TotalFiles = 0;
    rec->OwnSize = rec->TotalSize = SizeValue();
    rec->Listed = 0;
    rec->Marks = refused ? kMarkReadError : 0;
    return false;
}

// Scan threads: one per usable processor and two more, which keep the processors busy while
// threads wait for each other (far fewer thread switches on two processors); beyond a limit
// more threads only cost memory.
constexpr int kExtraScanThreads = 2;
constexpr int kMostScanThreads = 64;

// One walk: the table is the queue, every directory appends its subdirectories at the end.
// Directories are read on this thread or by scan-ahead workers, and taken into the table
// here, in table order, either way. Each is opened below its parent's descriptor.
class TreeWalk {
public:
    TreeWalk(platform::MessageResponder& boxes, DirectoryResult& r, Counting counting,
             WalkProgress& progress, const ExcludeRules* excludes, long mostInHand = kMostInHand,
             FactsAsked asked = {})
        : boxes_(boxes),
          r_(r),
          counting_(counting),
          progress_(progress),
          excludes_(excludes),
          mostInHand_(mostInHand) {
        if (asked.Any())
            facts_ = std::make_unique<FactsCollector>(asked, counting, std::time(nullptr));
    }
    Outcome ScanTree(platform::ProbeSession& probe, const std::string& path, int scanThreads);
    // The walk of a share, ending early when split says so; the first record not read.
    Outcome ScanShare(const WalkShare& share, int scanThreads, const std::function<bool()>& split,
                      ShareEnd& end);

private:
    Outcome Walk(const std::string& path, const std::string& below, int scanThreads);
    // False when the walk stopped; outcome_ then tells why.
    bool Read(ScanAhead& ahead, ParentDescriptors& parents);
    bool Poll();
    void StartDirectory(std::int32_t index, TDirRecord& rec);
    bool TakeScan(std::int32_t index, TDirRecord& rec, const DirectoryScan& scan);
    bool CountLinks(std::int32_t index, TDirRecord& rec, const DirectoryScan& scan);
    void TakeFacts(std::int32_t index, TDirRecord& rec, const DirectoryScan& scan);
    bool Fail(const char* text);

    platform::MessageResponder& boxes_;  // where the walk's errors are told
    DirectoryResult& r_;
    const Counting counting_;
    CountedLinks links_;  // counting space on disk: the files of several links counted
    WalkProgress& progress_;
    const ExcludeRules* excludes_;  // nullptr: nothing is left out
    const long mostInHand_;
    platform::MessagePump pump_;  // events let through while the walk runs
    Outcome outcome_ = Outcome::Done;
    std::string start_;                             // ResultPath
    const std::function<bool()>* split_ = nullptr;  // a share's: whether to end it here
    std::int32_t unreadFrom_ = 0;                   // the first record not read
    ShareEnd* share_ = nullptr;              // a share's: its links are kept there, not counted
    std::unique_ptr<FactsCollector> facts_;  // nullptr: no facts asked
};

Outcome TreeWalk::ScanTree(platform::ProbeSession& probe, const std::string& path,
                           int scanThreads) {
    BeginWalkResult(probe, r_, path);
    if (const Outcome read = Walk(r_.Header().ResultPath, {}, scanThreads); read != Outcome::Done)
        return read;
    progress_.SetCaption("Totalling Subdirectories");
    progress_.RepaintNow();
    RollUp(r_);
    if (facts_) r_.SetFacts(facts_->Finish());
    return Outcome::Done;
}

// Reads the tree at path (below: its path below the walk's start) into the table.
Outcome TreeWalk::Walk(const std::string& path, const std::string& below, int scanThreads) {
    start_ = path;
    if (!AddDirRecord(r_, -1, 1, {})) return StopWithError(boxes_, kNoMemory);
    unreadFrom_ = 1;
    ParentDescriptors parents(r_);
    ScanAhead ahead(scanThreads, counting_, parents, excludes_, mostInHand_,
                    facts_ ? &facts_->Request() : nullptr);
    if (share_) ahead.Resume(share_->Pace.Threads, share_->Pace.Slow);
    ahead.Start(start_, below);
    const bool read = Read(ahead, parents);
    if (share_) share_->Pace = {ahead.Threads(), ahead.Slow()};
    return read ? Outcome::Done : outcome_;
}

Outcome TreeWalk::ScanShare(const WalkShare& share, int scanThreads,
                            const std::function<bool()>& split, ShareEnd& end) {
    split_ = &split;
    share_ = &end;
    end.UnreadFrom = 1;
    if (!share.Below.empty() && !ShareEntered(share, excludes_, r_)) return Outcome::Done;
    const Outcome outcome =
        Walk(share.Below.empty() ? share.Start : share.Start + '/' + share.Below, share.Below,
             scanThreads);
    end.UnreadFrom = unreadFrom_;
    return outcome;
}

// Takes every directory into the table, in table order. False when the walk was stopped.
bool TreeWalk::Read(ScanAhead& ahead, ParentDescriptors& parents) {
    const std::function<bool()> poll = [this] { return Poll(); };
    for (std::int32_t i = 0;; ++i) {
        // The caption names the directory taken next before anything is polled, so that
        // a share asked to split ends after the directory its caption names.
        TDirRecord& rec = r_.EditRecord(i);
        StartDirectory(i, rec);
        if (Poll()) return false;
        const DirectoryScan* scan = ahead.WaitOldest(poll);
        if (!scan || !TakeScan(i, rec, *scan)) return false;
        if (!ahead.DropOldest(i, rec.LastChild >= rec.FirstChild)) return Fail(kNoMemory);
        if (i > 0 && r_.Record(rec.Parent).LastChild == i) parents.Forget(rec.Parent);
        unreadFrom_ = i + 1;
        if (i == r_.LastIndex() || (split_ && (*split_)())) return true;
    }
}

// Lets events through; true when the walk is to stop.
bool TreeWalk::Poll() {
    pump_.Process();
    if (outcome_ == Outcome::Done && progress_.CancelRequested()) outcome_ = Outcome::Cancelled;
    return outcome_ != Outcome::Done;
}

// Shows the error box; the walk stops (false for the Read functions to return).
bool TreeWalk::Fail(const char* text) {
    outcome_ = StopWithError(boxes_, text);
    return false;
}

void TreeWalk::StartDirectory(std::int32_t index, TDirRecord& rec) {
    progress_.SetCaption(DirectoryCaption{&r_, index});
    r_.NoteLevel(rec.Level);
    rec.OwnFiles = 0;
    rec.OwnSize = SizeValue();
    rec.Listed = 0;
    rec.Marks = 0;
    rec.FirstChild = r_.LastIndex() + 1;
}

// Appends the subdirectories of a directory read and sets its own totals. False when the
// walk stops here.
bool TreeWalk::TakeScan(std::int32_t index, TDirRecord& rec, const DirectoryScan& scan) {
    switch (scan.End) {
        case ScanEnd::Complete:
            break;
        case ScanEnd::Stopped:
            return false;
        case ScanEnd::Overflow:
            throw SizeOverflow();
        case ScanEnd::NoMemory:
            return Fail(kNoMemory);
    }
    // Level is 16-bit: the subdirectories of a directory at the deepest level it can
    // hold take their cluster but get no record.
    if (rec.Level < std::numeric_limits<std::int16_t>::max()) {
        const auto level = static_cast<std::int16_t>(rec.Level + 1);
        for (std::size_t k = 0; k < scan.Subdirectories(); ++k) {
            if (k % kPollEvery == 0 && Poll()) return false;
            if (!AddDirRecord(r_, index, level, scan.Subdirectory(k))) {
                return Fail(r_.Full() ? kTableFull : kNoMemory);
            }
        }
    }
    rec.OwnFiles = scan.OwnFiles;
    rec.OwnSize = scan.OwnSize;
    try {
        if (facts_) TakeFacts(index, rec, scan);
    } catch (const std::bad_alloc&) {
        return Fail(kNoMemory);
    }
    if (!CountLinks(index, rec, scan)) return Fail(kNoMemory);
    if (scan.Unreadable) rec.Marks = kMarkReadError;
    rec.LastChild = r_.LastIndex();
    rec.TotalFiles = rec.OwnFiles;
    rec.TotalSize = rec.OwnSize;
    WidenNameWidth(r_, rec);
    return true;
}

// Adds the files of several links that the walk meets here first to the own size. False
// when there is no memory to remember them.
bool TreeWalk::CountLinks(std::int32_t index, TDirRecord& rec, const DirectoryScan& scan) {
    try {
        for (std::size_t k = 0; k < scan.Links.size(); ++k) {
            const LinkedFile& link = scan.Links[k];
            if (share_) {
                share_->Links.emplace_back(index, link);
                continue;
            }
            bool first = false;
            const std::int64_t bytes = links_.BytesToCount(link, &first);
            rec.OwnSize += SizeValue::FromCount(bytes);
            if (!facts_) continue;
            const DirectoryScan::LinkFact& fact = scan.LinkFacts[k];
            facts_->TakeLink(r_, index, fact.Name, bytes, first, fact.Owner, fact.Modified);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The facts of the directory's files, and the time of its newest.
void TreeWalk::TakeFacts(std::int32_t index, TDirRecord& rec, const DirectoryScan& scan) {
    facts_->Take(r_, index, scan.Facts);
    if (!facts_->Request().Asked.Ages) return;
    std::int64_t newest = scan.Facts.Newest();
    bool any = !scan.Facts.Empty();
    for (const DirectoryScan::LinkFact& fact : scan.LinkFacts) {
        newest = any ? std::max(newest, fact.Modified) : fact.Modified;
        any = true;
    }
    if (any) rec.NewestFile = RecordTime(newest);
}

}  // namespace

void BeginWalkResult(platform::ProbeSession& probe, DirectoryResult& r, const std::string& path) {
    std::string start = path;
    if (start.empty() || start.back() != '/') start += '/';
    r.SetResultTime(platform::NowDateTime());
    r.ResetShape();
    r.SetFacts({});
    r.SetNameWidth(static_cast<std::int16_t>(std::min<std::size_t>(start.size(), INT16_MAX)));
    r.SetFreeSpace(FreeSpaceOf(probe, start));
    r.SetResultPath(std::move(start));
}

Outcome ScanShare(platform::MessageResponder& boxes, DirectoryResult& r, const WalkShare& share,
                  Counting counting, WalkProgress& progress, int scanThreads,
                  const ExcludeRules* excludes, const std::function<bool()>& split, ShareEnd& end) {
    r.FreeDirRecords();
    end.Links.clear();
    try {
        return TreeWalk(boxes, r, counting, progress, excludes)
            .ScanShare(share, scanThreads, split, end);
    } catch (const SizeOverflow&) {
        return StopWithError(boxes, kOverflow);
    }
}

std::string DirectoryCaption::Text() const {
    return "Totalling " + Table->Header().ResultPath + PathBelow(*Table, Index);
}

TDirRecord* AddDirRecord(DirectoryResult& r, std::int32_t parent, std::int16_t level,
                         std::string_view name) {
    TDirRecord* rec = r.GetDirRecord(r.LastIndex() + 1);
    if (!rec) return nullptr;
    rec->Parent = parent;
    rec->Level = level;
    try {
        r.SetName(*rec, name);
    } catch (const std::bad_alloc&) {
        rec->Name = {};  // the walk stops; the record is never shown
        return nullptr;
    }
    return rec;
}

std::string DisplayName(std::string_view name) {
    std::string shown(name);
    if (!HasShortCapitalForm(name)) return shown;
    for (std::size_t i = 1; i < shown.size(); ++i)
        if (IsUpper(shown[i])) shown[i] = static_cast<char>(shown[i] + 32);
    return shown;
}

int DefaultScanThreads() {
    const int processors = platform::UsableProcessors();
    return processors > 1 ? std::min(processors + kExtraScanThreads, kMostScanThreads) : 0;
}

Outcome ScanTree(platform::MessageResponder& boxes, platform::ProbeSession& probe,
                 DirectoryResult& r, const std::string& path, Counting counting,
                 WalkProgress& progress, int scanThreads, const ExcludeRules* excludes,
                 long mostInHand, FactsAsked asked) {
    r.SetMaking(WalkMaking(counting, excludes));
    return TreeWalk(boxes, r, counting, progress, excludes, mostInHand, asked)
        .ScanTree(probe, path, scanThreads);
}

Outcome RunTotalling(platform::MessageResponder& boxes, platform::ProbeSession& probe,
                     DirectoryResult& r, const std::string& startDir, Counting counting,
                     std::optional<SortKey> sort, WalkProgress& progress, int scanThreads,
                     const ExcludeRules* excludes, TreeScanner* scanner, FactsAsked asked) {
    r.FreeDirRecords();
    Outcome outcome = Outcome::Done;
    try {
        outcome = StartReadable(boxes, startDir);
        if (outcome == Outcome::Done) {
            outcome = scanner ? scanner->ScanTree(boxes, probe, r, startDir, counting, progress,
                                                  scanThreads, excludes)
                              : ScanTree(boxes, probe, r, startDir, counting, progress, scanThreads,
                                         excludes, kMostInHand, asked);
        }
        if (outcome == Outcome::Done) {
            r.SetMaking(WalkMaking(counting, excludes));
            progress.SetCaption("Sorting");
            progress.RepaintNow();
            SortDirs(r, sort);
        }
    } catch (const SizeOverflow&) {
        // Totals beyond a size value (a huge cluster size).
        outcome = StopWithError(boxes, kOverflow);
    }
    progress.SetCaption(std::string_view());
    progress.RepaintNow();
    return outcome;
}

}  // namespace tally
