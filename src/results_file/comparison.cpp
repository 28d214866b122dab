/*
 * Compares two directory results by merging their rows in step, parents before children, with
 * temporary files between the stages so that one table can hold the earlier result, then the later
 * one and at last the comparison. WriteCompareTemp saves the earlier rows; once the table holds
 * the later result, MergeCompareTemp writes the differences, and RebuildFromCompareTemp reads
 * those twice, first to count children and then to fill records. Sizes in laterOwn belong to
 * merged rows by position alone, so each row written needs exactly one entry there.
 */
#include "results_file/comparison.h"

#include <limits>
#include <new>
#include <tuple>
#include <vector>

#include "platform/message_box.h"
#include "results_file/child_placement.h"
#include "tally/roll_up.h"
#include "tally/row_walk.h"
#include "tally/sort_dirs.h"

namespace results_file {

namespace {

// Paired with LastChild 0 this makes an empty range: a loop from FirstChild to LastChild runs zero
// times, and IsSavedComparison can recognise the pair.
constexpr std::int32_t kNoChildFirst = 2147418112;  // hex 7FFF0000

tally::Outcome Fail(platform::MessageResponder& boxes, const char* text) {
    platform::MessageDlg(boxes, QString::fromLatin1(text), platform::MsgKind::Error,
                         platform::MsgButtons::Ok);
    return tally::Outcome::Failed;
}
tally::Outcome CreateFailed(platform::MessageResponder& boxes) {
    return Fail(boxes, "An error occurred while attempting to create a temporary file.");
}
tally::Outcome OpenFailed(platform::MessageResponder& boxes) {
    return Fail(boxes, "An error occurred while attempting to open a temporary file.");
}

// Subtracting in 64 bits cannot overflow; the cast then wraps a result outside 32 bits, so
// 2147483647 less -1 becomes -2147483648.
std::int32_t Difference(std::int32_t later, std::int32_t earlier) {
    return static_cast<std::int32_t>(std::int64_t{later} - earlier);
}

void WriteRow(RowWriter& out, const CompareRow& row) {
    out.Row(row.Name, row.Level, row.OwnFiles, row.OwnSize, row.Marks);
}

// The earlier result's directory that the later result lacks: its size stays its earlier one.
void WriteMissing(RowWriter& out, CompareRow& row, std::vector<tally::SizeValue>& laterOwn) {
    // The size is kept before its sign is turned: a lost directory of 3 files and 5000 bytes gives
    // a row of -3 and -5000, but 5000 in laterOwn.
    laterOwn.push_back(row.OwnSize);
    row.OwnFiles = Difference(0, row.OwnFiles);
    row.OwnSize = -row.OwnSize;
    row.Marks = tally::kMarkGone;
    WriteRow(out, row);
}

// A row of the merged file fits the pre-order it continues: the first row is the root at
// level 1, every later row lies one to (previous level - 1) levels below the root.
bool FitsOrder(std::int32_t index, std::int16_t level, std::int16_t previous) {
    // After a row at level 3, levels 2 to 4 fit; 5 would skip a parent and 1 would be a second
    // root.
    return index == 0 ? level == 1 : level >= 2 && level <= previous + 1;
}

}  // namespace

tally::Outcome WriteCompareTemp(platform::MessageResponder& boxes, const tally::DirectoryResult& r,
                                CompareTemps& temps) {
    QIODevice* file = temps.Create(CompareTemps::Earlier);
    if (!file) return CreateFailed(boxes);
    RowWriter out(*file);
    tally::ForEachListedRow(r, [&](const tally::TDirRecord& rec) {
        out.Row(rec.Name.View(), rec.Level, rec.OwnFiles, rec.OwnSize);
    });
    // Finish comes first because it writes the end marker, which Close must still flush.
    if (!out.Finish() || !temps.Close(CompareTemps::Earlier)) return CreateFailed(boxes);
    return tally::Outcome::Done;
}

tally::Outcome MergeCompareTemp(platform::MessageResponder& boxes, const tally::DirectoryResult& r,
                                CompareTemps& temps, NameMatch match,
                                std::vector<tally::SizeValue>& laterOwn) {
    laterOwn.clear();
    QIODevice* earlier = temps.Reopen(CompareTemps::Earlier);
    if (!earlier) return OpenFailed(boxes);
    QIODevice* merged = temps.Create(CompareTemps::Merged);
    if (!merged) return CreateFailed(boxes);
    const auto compare =
        match == NameMatch::Exact ? tally::CompareNames : tally::CompareNamesIgnoringCase;
    // Matched case aside, a directory keeps the later name when that is its own.
    const bool laterName = match == NameMatch::IgnoringCase && r.Header().Making.ExactNames;
    RowReader in(*earlier);
    RowWriter out(*merged);
    // p is the reader's own row: edits to it last until the following Next(), and after the last
    // row it keeps old values, so Exhausted() is asked before p is used.
    CompareRow& p = in.Pending;
    in.Next();
    tally::ForEachListedRow(r, [&](const tally::TDirRecord& e) {
        const std::string_view name = e.Name.View();
        // An earlier row that is deeper than e, or sorts before it at the same level, can no
        // longer find a partner, because the later result has moved past its place. With A and B
        // earlier and B and C later, A is written as gone, B matches and C is new. Subdirectories
        // of A go the same way, their level being greater than that of B.
        while (!in.Exhausted() &&
               (p.Level > e.Level || (p.Level == e.Level && compare(p.Name, name) < 0))) {
            WriteMissing(out, p, laterOwn);
            in.Next();
        }
        if (!in.Exhausted() && p.Level == e.Level && compare(p.Name, name) == 0) {
            p.OwnFiles = Difference(e.OwnFiles, p.OwnFiles);
            // The earlier size is taken from a copy of the later one: 1000 bytes before and 700
            // now give -300, while laterOwn gets 700.
            tally::SizeValue size = e.OwnSize;
            size -= p.OwnSize;
            p.OwnSize = size;
            p.Marks = 0;
            if (laterName) p.Name = name;
            WriteRow(out, p);
            laterOwn.push_back(e.OwnSize);
            in.Next();
        } else {
            // An earlier row still pending here is shallower or sorts later, so it waits for a
            // following e. Nothing is subtracted: the full counts are the increase.
            out.Row(name, e.Level, e.OwnFiles, e.OwnSize, tally::kMarkNew);
            laterOwn.push_back(e.OwnSize);
        }
    });
    while (!in.Exhausted()) {
        WriteMissing(out, p, laterOwn);
        in.Next();
    }
    // A malformed row also ends the reading, so the merge counts as complete only after this test.
    if (in.Failed()) return OpenFailed(boxes);
    if (!out.Finish() || !temps.Close(CompareTemps::Merged)) return CreateFailed(boxes);
    return tally::Outcome::Done;
}

namespace {

// Reads the rows of the merged file in order, visit(index, row, parent row) for each (-1 for
// the root) until it returns false; false when the file is cut short or malformed, or its
// rows leave the order.
template <typename Visit>
bool ReadMergedRows(QIODevice& file, const Visit& visit) {
    RowReader in(file);
    // FitsOrder lets the level rise by one at most, so the entry one level up is set before it is
    // read. Rows at levels 1, 2, 3, 2, 3 get the parents -1, 0, 1, 0, 3.
    std::vector<std::int32_t> lastAtLevel(2, -1);  // the latest row of each level
    std::int16_t previous = 0;
    for (std::int32_t i = 0; !in.LastRowRead(); ++i) {
        in.Next();
        const CompareRow& row = in.Pending;
        if (in.Failed() || !FitsOrder(i, row.Level, previous)) return false;
        if (static_cast<std::size_t>(row.Level) >= lastAtLevel.size())
            lastAtLevel.resize(row.Level + 1);
        const std::int32_t parent = row.Level > 1 ? lastAtLevel[row.Level - 1] : -1;
        lastAtLevel[row.Level] = i;
        previous = row.Level;
        // A stop asked for by the visitor still returns true, so the caller must find out for
        // itself why the reading ended.
        if (!visit(i, row, parent)) break;
    }
    return true;
}

tally::Outcome TableFull(platform::MessageResponder& boxes) {
    return Fail(
        boxes,
        "The directory table is full: more than 2,147,483,647 directories. The comparison has "
        "been stopped.");
}
tally::Outcome NoMemory(platform::MessageResponder& boxes) {
    return Fail(
        boxes,
        "There is not enough memory for the directory table. The comparison has been stopped.");
}

// The table of `rows` records, uninitialised; false after the message when it cannot be had.
bool MakeRecords(platform::MessageResponder& boxes, tally::DirectoryResult& r, std::int32_t rows) {
    for (std::int32_t i = 0; i < rows; ++i) {
        if (r.GetDirRecord(i)) continue;
        const bool full = r.Full();
        r.FreeDirRecords();
        std::ignore = full ? TableFull(boxes) : NoMemory(boxes);
        return false;
    }
    return true;
}

}  // namespace

tally::Outcome RebuildFromCompareTemp(platform::MessageResponder& boxes, tally::DirectoryResult& r,
                                      CompareTemps& temps,
                                      const std::vector<tally::SizeValue>& laterOwn) {
    // The merged file holds all the rows by now, so the table can be emptied; each failure
    // returned from here on leaves it without records.
    r.FreeDirRecords();
    r.ResetShape();
    // First the children of each directory are counted, then every record is written at
    // its place.
    ChildPlacement placement;
    std::int32_t rows = 0;
    const auto count = [&](std::int32_t, const CompareRow&, std::int32_t parent) {
        if (rows == std::numeric_limits<std::int32_t>::max()) return false;
        placement.Count(parent);
        ++rows;
        return true;
    };
    QIODevice* merged = temps.Reopen(CompareTemps::Merged);
    try {
        if (!merged || !ReadMergedRows(*merged, count)) return OpenFailed(boxes);
    } catch (const std::bad_alloc&) {
        return NoMemory(boxes);
    }
    // Reaching the limit ends the count without an error, so rows has to be tested here.
    if (rows == std::numeric_limits<std::int32_t>::max()) return TableFull(boxes);
    placement.Finish();
    if (!MakeRecords(boxes, r, rows)) return tally::Outcome::Failed;
    merged = temps.Reopen(CompareTemps::Merged);
    tally::LaterSizes later;
    const auto place = [&](std::int32_t i, const CompareRow& row, std::int32_t parent) {
        // File order root, A, A1, B becomes root, A, B, A1 in the table, which keeps the children
        // of one directory side by side. i remains the file's index; Place() turns it into the
        // table's.
        tally::TDirRecord& rec = r.EditRecord(placement.Place(i, parent));
        rec = {};
        rec.Parent = -1;  // set from the child ranges below
        rec.Level = row.Level;
        rec.OwnFiles = row.OwnFiles;
        rec.OwnSize = row.OwnSize;
        rec.Marks = row.Marks;
        const ChildPlacement::Range children = placement.ChildrenOf(i);
        rec.FirstChild = children.First <= children.Last ? children.First : kNoChildFirst;
        rec.LastChild = children.First <= children.Last ? children.Last : 0;
        r.NoteLevel(row.Level);
        r.SetName(rec, row.Name);
        if (static_cast<std::size_t>(i) < laterOwn.size())
            later.Note(rec, laterOwn[static_cast<std::size_t>(i)]);
        return true;
    };
    if (!merged || !ReadMergedRows(*merged, place)) {
        r.FreeDirRecords();
        return OpenFailed(boxes);
    }
    tally::ResetTotals(r);
    tally::RollUp(r);
    later.Seal();
    r.SetLater(std::move(later));
    return tally::Outcome::Done;
}

void DeleteCompareTemps(CompareTemps& temps) {
    temps.Delete();
}

// A comparison with any rows has at least one directory without subdirectories, so a single match
// settles it.
bool IsSavedComparison(const tally::DirectoryResult& r) {
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const tally::TDirRecord& rec = r.Record(i);
        if (rec.FirstChild == kNoChildFirst && rec.LastChild == 0) return true;
    }
    return false;
}

}  // namespace results_file
