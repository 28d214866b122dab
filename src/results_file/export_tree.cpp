/*
 * Builds the tree of an export in depth-first order, then lays it out as a breadth-first table.
 * The adders append to flat vectors linked by index, so a directory must be added before its files
 * and subdirectories. Sizes are summed on the way in, except those of linked files when counting
 * space on disk, which wait in a chain per directory. FillTable reads the tree without changing it
 * and settles those chains in table order.
 */
#include "results_file/export_tree.h"

#include <algorithm>

#include "tally/directory_scan.h"
#include "tally/facts_collector.h"
#include "tally/tree_walk.h"

namespace results_file {

namespace {
constexpr std::size_t kLongestName = 255;
}

std::int32_t ExportTree::AddDirectory(std::int32_t parent, std::string_view name) {
    if (dirs_.size() >= static_cast<std::size_t>(tally::kMaxRecords)) return kNone;
    const auto index = static_cast<std::int32_t>(dirs_.size());
    Dir d;
    name = name.substr(0, kLongestName);
    d.NameBegin = names_.size();
    d.NameSize = static_cast<std::uint8_t>(name.size());
    names_ += name;
    if (parent != kNone) {
        // p refers into dirs_, so it must not be used after the push_back below, which may move
        // the vector.
        Dir& p = dirs_[parent];
        d.Level = static_cast<std::int16_t>(p.Level + 1);
        if (p.FirstChild == kNone) {
            p.FirstChild = index;
        } else {
            dirs_[p.LastChild].NextSibling = index;
        }
        p.LastChild = index;
    }
    dirs_.push_back(d);
    return index;
}

void ExportTree::AddFile(std::int32_t dir, const ExportFile& file) {
    Dir& d = dirs_[dir];
    d.OwnFiles = tally::AddCount(d.OwnFiles, 1);
    if (!counting_.SpaceOnDisk) {
        d.OwnSize += tally::Rounded(file.Apparent, counting_.Cluster);
    } else if (!file.Linked) {
        d.OwnSize += tally::SizeValue::FromCount(file.OnDisk);
    } else {
        // Which directory gets these bytes depends on table order, which is not settled while the
        // export is read depth first, so the entry is only chained here.
        const auto index = static_cast<std::int32_t>(links_.size());
        links_.push_back({{file.Link.Device, file.Link.Inode, file.OnDisk}, kNone});
        if (d.FirstLink == kNone) {
            d.FirstLink = index;
        } else {
            links_[d.LastLink].Next = index;
        }
        d.LastLink = index;
    }
}

void ExportTree::AddSubdirectoryEntry(std::int32_t dir) {
    if (!counting_.SpaceOnDisk) dirs_[dir].OwnSize += counting_.Cluster;
}

void ExportTree::AddOwnSpace(std::int32_t dir, std::int64_t onDisk) {
    if (counting_.SpaceOnDisk) dirs_[dir].OwnSize += tally::SizeValue::FromCount(onDisk);
}

void ExportTree::CountLinks(const Dir& d, tally::CountedLinks& counted,
                            tally::TDirRecord& rec) const {
    for (std::int32_t k = d.FirstLink; k != kNone; k = links_[k].Next) {
        rec.OwnSize += tally::SizeValue::FromCount(counted.BytesToCount(links_[k].File));
    }
}

bool ExportTree::FillTable(tally::DirectoryResult& r) const {
    if (dirs_.empty() || !tally::AddDirRecord(r, -1, 1, {})) return false;
    // The table is the queue, as in the walk: each directory appends its subdirectories.
    std::vector<std::int32_t> order{0};
    order.reserve(dirs_.size());
    tally::CountedLinks counted;
    // Record i describes dirs_[order[i]], so order and the table must grow in step.
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const Dir& d = dirs_[order[i]];
        tally::TDirRecord& rec = r.EditRecord(i);
        // Children take consecutive records. A root with subdirectories A and B puts them in
        // records 1 and 2 and gets the range 1 to 2; A, with none of its own, then gets FirstChild
        // 3 and LastChild 2, an empty range.
        rec.FirstChild = r.LastIndex() + 1;
        for (std::int32_t c = d.FirstChild; c != kNone; c = dirs_[c].NextSibling) {
            const Dir& child = dirs_[c];
            if (!tally::AddDirRecord(r, i, child.Level, NameOf(child))) return false;
            order.push_back(c);
        }
        rec.LastChild = r.LastIndex();
        rec.OwnFiles = rec.TotalFiles = d.OwnFiles;
        rec.OwnSize = d.OwnSize;
        CountLinks(d, counted, rec);
        rec.TotalSize = rec.OwnSize;
        rec.Listed = 0;
        rec.Marks = d.ReadError ? tally::kMarkReadError : 0;
        rec.NewestFile = d.Newest;
        r.NoteLevel(rec.Level);
    }
    return true;
}

void ExportTree::NoteModified(std::int32_t dir, std::int64_t seconds) {
    Dir& d = dirs_[static_cast<std::size_t>(dir)];
    d.Newest = std::max(d.Newest, tally::RecordTime(seconds));
}

}  // namespace results_file
