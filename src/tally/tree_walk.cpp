#include "tally/tree_walk.h"

#include <QFile>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/clock.h"
#include "platform/dir_search.h"
#include "platform/drives.h"
#include "platform/message_box.h"
#include "platform/message_pump.h"
#include "tally/roll_up.h"
#include "tally/sort_dirs.h"

namespace tally {

namespace {

static_assert(kMaxRecords == 2048256, "the message below names the table's capacity");
constexpr const char* kTableFull =
    "The directory table is full: more than 2,048,256 directories. The walk has been stopped.";
constexpr const char* kNoMemory =
    "There is not enough memory for the directory table. The walk has been stopped.";
constexpr const char* kOverflow = "Floating point overflow. The walk has been stopped.";

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// DisplayName on the name's own bytes (the length does not change).
void MakeDisplayName(char* name, std::size_t n) {
    const std::string_view s(name, n);
    if (n > 8) {
        if (n > 12) return;
        const auto dot = s.find('.');
        if (dot == std::string_view::npos) return;
        const std::size_t p = dot + 1;  // position counted from 1
        if (p + 3 < n || p == n) return;
        if (s.find('.', p) != std::string_view::npos) return;
    }
    for (char c : s) {
        if (IsLower(c) || c == ' ') return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (IsUpper(name[i])) name[i] = static_cast<char>(name[i] + 32);
    }
    if (n > 0 && IsLower(name[0])) name[0] = static_cast<char>(name[0] - 32);
}

SizeValue FreeSpaceOf(const std::string& path) {
    const std::int64_t bytes =
        platform::FreeBytes(QFile::decodeName(QByteArray::fromStdString(path)));
    return bytes < 0 ? kSizeMinusOne : SizeValue::Narrow(static_cast<Extended>(bytes));
}

void StopWithError(DirectoryResult& r, const char* text) {
    platform::MessageDlg(QString::fromLatin1(text), platform::MsgKind::Error,
                         platform::MsgButtons::Ok);
    r.Cancelled = true;
}

// One walk: the table is the queue, every directory appends its subdirectories at the end.
class TreeWalk {
public:
    TreeWalk(DirectoryResult& r, ProgressLabel& label) : r_(r), label_(label) {}
    void ScanTree(const std::string& path);

private:
    void BuildPath(std::int32_t i, std::int16_t& level);
    void ScanDirectory(std::int32_t index, std::int16_t level, TDirRecord& rec);
    SizeValue Rounded(std::int64_t size) const;
    void ShowDisplayNames();

    DirectoryResult& r_;
    ProgressLabel& label_;
    platform::DirSearch search_;
    std::uint64_t device_ = 0;  // the start directory's file system
    std::string start_;         // ResultPath
    std::string path_;          // the directory being scanned, ending in "/"
    std::string caption_;
    std::vector<std::int32_t> chain_;
};

void TreeWalk::ScanTree(const std::string& path) {
    start_ = path;
    if (start_.empty() || start_.back() != '/') start_ += '/';
    r_.ResultPath = start_;
    r_.ResultTime = platform::NowDateTime();
    r_.MaxLevel = 1;
    r_.GraphMin = SizeValue();
    r_.GraphMax = SizeValue();
    r_.NameWidth = static_cast<std::int16_t>(std::min<std::size_t>(start_.size(), INT16_MAX));
    if (!AddDirRecord(r_, -1, 1, {})) return StopWithError(r_, kNoMemory);
    r_.FreeSpace = FreeSpaceOf(start_);

    for (std::int32_t i = 0;; ++i) {
        platform::ProcessMessages();
        if (r_.Cancelled) return;
        std::int16_t level = 1;
        BuildPath(i, level);
        ScanDirectory(i, level, r_.Record(i));
        if (r_.Cancelled) return;
        if (i == r_.LastIndex) break;
    }
    ShowDisplayNames();
    r_.EnsureLevelCapacity(r_.MaxLevel);
    label_.SetCaption("Totalling Subdirectories");
    label_.RepaintNow();
    RollUp(r_);
}

// The path of record i from the on-disk names of its ancestors, and its level.
void TreeWalk::BuildPath(std::int32_t i, std::int16_t& level) {
    chain_.clear();
    for (std::int32_t j = i; j != 0; j = r_.Record(j).Parent) chain_.push_back(j);
    level = static_cast<std::int16_t>(chain_.size() + 1);
    if (level > r_.MaxLevel) r_.MaxLevel = level;
    path_ = start_;
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        path_ += r_.Record(*it).Name.View();
        path_ += '/';
    }
}

void TreeWalk::ScanDirectory(std::int32_t index, std::int16_t level, TDirRecord& rec) {
    caption_ = "Totalling ";
    caption_ += path_;
    label_.SetCaption(caption_);
    rec.OwnFiles = 0;
    rec.OwnSize = SizeValue();
    rec.Listed = 0;
    rec.FirstChild = r_.LastIndex + 1;

    const bool opened = index == 0 ? search_.OpenStart(path_) : search_.OpenBelow(path_, device_);
    if (index == 0) device_ = search_.Device();
    // Level is 16-bit: the subdirectories of a directory at the deepest level it can
    // hold take their cluster but get no record.
    const bool deepest = level == std::numeric_limits<std::int16_t>::max();
    platform::DirEntry entry;
    while (opened && search_.Next(entry)) {
        platform::ProcessMessages();
        if (r_.Cancelled) break;
        if (entry.IsDirectory) {
            if (!deepest &&
                !AddDirRecord(r_, index, static_cast<std::int16_t>(level + 1), entry.Name)) {
                StopWithError(r_, r_.LastIndex + 1 >= kMaxRecords ? kTableFull : kNoMemory);
                break;
            }
            rec.OwnSize += r_.ClusterSize;
        } else {
            rec.OwnFiles += 1;
            rec.OwnSize += Rounded(entry.Size);
        }
    }
    search_.Close();

    rec.LastChild = r_.LastIndex;
    rec.TotalFiles = rec.OwnFiles;
    rec.TotalSize = rec.OwnSize;
    WidenNameWidth(r_, rec);
}

// A file's size rounded up to a whole number of clusters (unchanged for cluster 0).
SizeValue TreeWalk::Rounded(std::int64_t size) const {
    SizeValue f = SizeValue::Narrow(static_cast<Extended>(size));
    const Extended cluster = r_.ClusterSize.Widen();
    if (cluster > 0) {
        const SizeValue q = SizeValue::Narrow(std::trunc(f.Widen() / cluster));
        const SizeValue m = SizeValue::Narrow(cluster * q.Widen());
        if (m != f) f = SizeValue::Narrow(m.Widen() + cluster);
    }
    return f;
}

// Paths were built from the on-disk names; from here on names are shown, sorted and
// saved in their display form.
void TreeWalk::ShowDisplayNames() {
    for (std::int32_t i = 1; i <= r_.LastIndex; ++i) {
        DirName& name = r_.Record(i).Name;
        MakeDisplayName(name.Data, name.Size);
    }
}

}  // namespace

TDirRecord* AddDirRecord(DirectoryResult& r, std::int32_t parent, std::int16_t level,
                         std::string_view name) {
    TDirRecord* rec = r.GetDirRecord(r.LastIndex + 1);
    if (!rec) return nullptr;
    rec->Parent = parent;
    rec->Level = level;
    r.SetName(*rec, name);
    return rec;
}

std::string DisplayName(std::string_view name) {
    std::string shown(name);
    MakeDisplayName(shown.data(), shown.size());
    return shown;
}

void ScanTree(DirectoryResult& r, const std::string& path, ProgressLabel& label) {
    TreeWalk(r, label).ScanTree(path);
}

void RunTotalling(DirectoryResult& r, const std::string& startDir, int sortIndex,
                  ProgressLabel& label) {
    r.FreeDirRecords();
    try {
        ScanTree(r, startDir, label);
        if (!r.Cancelled) {
            label.SetCaption("Sorting");
            label.RepaintNow();
            static constexpr char kKeys[] = {'A', 'S', 'F'};
            if (sortIndex >= 0 && sortIndex < 3) SortDirs(r, kKeys[sortIndex]);
        }
    } catch (const SizeOverflow&) {
        StopWithError(r, kOverflow);  // totals beyond a size value (a huge cluster size)
    }
    label.SetCaption({});
    label.RepaintNow();
}

}  // namespace tally
