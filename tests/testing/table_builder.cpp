/*
 * Turns trees written down by tests into the flat breadth-first table and loads it into a
 * DirectoryResult. FromDepthFirst and FromTree both run a queue that starts with the root and
 * yields rows naming their parent by index; BuildTable takes such rows and works in two passes,
 * records first, child ranges second. The second pass relies on the Parent fields written by the
 * first and on siblings lying side by side, so rows in another order give wrong ranges.
 */
#include "table_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace testing_support {

void SetFilter(tally::DirectoryResult& r, tally::SizeValue listThreshold, bool compareMode) {
    tally::ListingFilter filter;
    filter.ListThreshold = listThreshold;
    filter.CompareMode = compareMode;
    r.SetFilter(filter);
}

void BuildTable(tally::DirectoryResult& r, const std::vector<TableDir>& breadthFirst,
                const TableHeader& header) {
    r.FreeDirRecords();
    r.SetResultPath(header.Path);
    r.SetResultTime(header.Time);
    r.SetFreeSpace(tally::SizeValue::Narrow(header.FreeSpace));
    r.ResetShape();
    for (std::size_t i = 0; i < breadthFirst.size(); ++i) {
        const TableDir& d = breadthFirst[i];
        tally::TDirRecord* rec = r.GetDirRecord(static_cast<std::int32_t>(i));
        // A failure here leaves just this function: the caller goes on with the rows stored so
        // far.
        ASSERT_NE(rec, nullptr);
        *rec = {};
        rec->Parent = d.Parent;
        // The parent's level is read back from the table, so a parent must be stored before its
        // children.
        rec->Level = static_cast<std::int16_t>(d.Parent < 0 ? 1 : r.Record(d.Parent).Level + 1);
        r.NoteLevel(rec->Level);
        r.SetName(*rec, d.Name);
        rec->OwnFiles = rec->TotalFiles = d.OwnFiles;
        rec->OwnSize = rec->TotalSize = tally::SizeValue::Narrow(d.OwnSize);
    }
    // Children of one parent are contiguous in breadth-first order.
    std::int32_t next = 1;
    // Parents -1, 0, 0, 1 give row 0 the range 1..2, row 1 the range 3..3, and rows 2 and 3 the
    // empty range 4..3.
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        tally::TDirRecord& rec = r.EditRecord(i);
        rec.FirstChild = next;
        while (next <= r.LastIndex() && r.Record(next).Parent == i) ++next;
        rec.LastChild = next - 1;
    }
}

std::vector<TableDir> FromDepthFirst(const std::vector<LevelDir>& depthFirst) {
    // Children of each row, found from the levels.
    std::vector<std::vector<std::size_t>> children(depthFirst.size());
    std::vector<std::size_t> atLevel;
    for (std::size_t i = 0; i < depthFirst.size(); ++i) {
        const auto level = static_cast<std::size_t>(depthFirst[i].Level);
        // Cutting the list to this level drops the branches already left: for levels 1, 2, 3, 2
        // the fourth row finds row 0 as its parent.
        atLevel.resize(level);
        if (level > 1) children[atLevel[level - 2]].push_back(i);
        atLevel[level - 1] = i;
    }
    std::vector<TableDir> table;
    std::deque<std::pair<std::size_t, int>> queue;  // row, index of its parent in table
    if (!depthFirst.empty()) queue.emplace_back(0, -1);
    while (!queue.empty()) {
        const auto [row, parent] = queue.front();
        queue.pop_front();
        const LevelDir& d = depthFirst[row];
        const int index = static_cast<int>(table.size());
        table.push_back({parent, d.Name, d.OwnFiles, d.OwnSize});
        for (std::size_t c : children[row]) queue.emplace_back(c, index);
    }
    return table;
}

std::vector<TableDir> FromTree(const TreeDir& root) {
    std::vector<TableDir> table;
    // The queue points into root instead of copying subtrees.
    std::deque<std::pair<const TreeDir*, int>> queue{{&root, -1}};
    while (!queue.empty()) {
        const auto [dir, parent] = queue.front();
        queue.pop_front();
        const int index = static_cast<int>(table.size());
        // The start directory is shown by its path: it has no name.
        table.push_back(
            {parent, parent < 0 ? std::string() : dir->Name, dir->OwnFiles, dir->OwnSize});
        for (const TreeDir& child : dir->Children) queue.emplace_back(&child, index);
    }
    return table;
}

}  // namespace testing_support
