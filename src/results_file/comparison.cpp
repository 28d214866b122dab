#include "results_file/comparison.h"

#include <vector>

#include "platform/message_box.h"
#include "tally/roll_up.h"
#include "tally/row_walk.h"
#include "tally/sort_dirs.h"

namespace results_file {

namespace {

constexpr std::int32_t kNoChildFirst = 2147418112;  // hex 7FFF0000

tally::Outcome Fail(const char* text) {
    platform::MessageDlg(QString::fromLatin1(text), platform::MsgKind::Error,
                         platform::MsgButtons::Ok);
    return tally::Outcome::Failed;
}
tally::Outcome CreateFailed() {
    return Fail("An error occurred while attempting to create a temporary file.");
}
tally::Outcome OpenFailed() {
    return Fail("An error occurred while attempting to open a temporary file.");
}

std::int32_t Difference(std::int32_t later, std::int32_t earlier) {
    return static_cast<std::int32_t>(std::int64_t{later} - earlier);
}

void WriteRow(RowWriter& out, const CompareRow& row) {
    out.Row(row.Name, row.Level, row.OwnFiles, row.OwnSize, row.Marks);
}

// The earlier result's directory that the later result lacks: its size stays its earlier one.
void WriteMissing(RowWriter& out, CompareRow& row, std::vector<tally::SizeValue>& laterOwn) {
    laterOwn.push_back(row.OwnSize);
    row.OwnFiles = Difference(0, row.OwnFiles);
    row.OwnSize = -row.OwnSize;
    row.Marks = tally::kMarkGone;
    WriteRow(out, row);
}

// A row of the merged file fits the pre-order it continues: the first row is the root at
// level 1, every later row lies one to (previous level - 1) levels below the root.
bool FitsOrder(std::int32_t index, std::int16_t level, std::int16_t previous) {
    return index == 0 ? level == 1 : level >= 2 && level <= previous + 1;
}

}  // namespace

tally::Outcome WriteCompareTemp(const tally::DirectoryResult& r, CompareTemps& temps) {
    QIODevice* file = temps.Create(CompareTemps::Earlier);
    if (!file) return CreateFailed();
    RowWriter out(*file);
    tally::ForEachListedRow(r, [&](const tally::TDirRecord& rec) {
        out.Row(rec.Name.View(), rec.Level, rec.OwnFiles, rec.OwnSize);
    });
    if (!out.Finish() || !temps.Close(CompareTemps::Earlier)) return CreateFailed();
    return tally::Outcome::Done;
}

tally::Outcome MergeCompareTemp(const tally::DirectoryResult& r, CompareTemps& temps,
                                NameMatch match, std::vector<tally::SizeValue>& laterOwn) {
    laterOwn.clear();
    QIODevice* earlier = temps.Reopen(CompareTemps::Earlier);
    if (!earlier) return OpenFailed();
    QIODevice* merged = temps.Create(CompareTemps::Merged);
    if (!merged) return CreateFailed();
    const auto compare =
        match == NameMatch::Exact ? tally::CompareNames : tally::CompareNamesIgnoringCase;
    // Matched case aside, a directory keeps the later name when that is its own.
    const bool laterName = match == NameMatch::IgnoringCase && r.Header().Making.ExactNames;
    RowReader in(*earlier);
    RowWriter out(*merged);
    CompareRow& p = in.Pending;
    in.Next();
    tally::ForEachListedRow(r, [&](const tally::TDirRecord& e) {
        const std::string_view name = e.Name.View();
        while (!in.Exhausted() &&
               (p.Level > e.Level || (p.Level == e.Level && compare(p.Name, name) < 0))) {
            WriteMissing(out, p, laterOwn);
            in.Next();
        }
        if (!in.Exhausted() && p.Level == e.Level && compare(p.Name, name) == 0) {
            p.OwnFiles = Difference(e.OwnFiles, p.OwnFiles);
            tally::SizeValue size = e.OwnSize;
            size -= p.OwnSize;
            p.OwnSize = size;
            p.Marks = 0;
            if (laterName) p.Name = name;
            WriteRow(out, p);
            laterOwn.push_back(e.OwnSize);
            in.Next();
        } else {
            out.Row(name, e.Level, e.OwnFiles, e.OwnSize, tally::kMarkNew);
            laterOwn.push_back(e.OwnSize);
        }
    });
    while (!in.Exhausted()) {
        WriteMissing(out, p, laterOwn);
        in.Next();
    }
    if (in.Failed()) return OpenFailed();
    if (!out.Finish() || !temps.Close(CompareTemps::Merged)) return CreateFailed();
    return tally::Outcome::Done;
}

tally::Outcome RebuildFromCompareTemp(tally::DirectoryResult& r, CompareTemps& temps,
                                      const std::vector<tally::SizeValue>& laterOwn) {
    QIODevice* merged = temps.Reopen(CompareTemps::Merged);
    if (!merged) return OpenFailed();
    r.FreeDirRecords();
    r.ResetShape();
    RowReader in(*merged);
    std::vector<std::int32_t> lastAtLevel(2, -1);  // the latest record of each level
    std::int16_t previous = 0;
    tally::LaterSizes later;
    for (std::int32_t i = 0; !in.LastRowRead(); ++i) {
        in.Next();
        const CompareRow& row = in.Pending;
        if (in.Failed() || !FitsOrder(i, row.Level, previous)) {
            r.FreeDirRecords();
            return OpenFailed();
        }
        tally::TDirRecord* rec = r.GetDirRecord(i);
        if (!rec) {
            const bool full = r.Full();
            r.FreeDirRecords();
            return Fail(full ? "The directory table is full: more than 2,147,483,647 directories. "
                               "The comparison has been stopped."
                             : "There is not enough memory for the directory table. The "
                               "comparison has been stopped.");
        }
        if (static_cast<std::size_t>(row.Level) >= lastAtLevel.size()) {
            lastAtLevel.resize(row.Level + 1);
        }
        r.NoteLevel(row.Level);
        rec->Parent = row.Level > 1 ? lastAtLevel[row.Level - 1] : -1;
        lastAtLevel[row.Level] = i;
        rec->Level = row.Level;
        rec->OwnFiles = row.OwnFiles;
        rec->OwnSize = row.OwnSize;
        rec->FirstChild = kNoChildFirst;
        rec->LastChild = 0;
        rec->TotalFiles = 0;
        rec->TotalSize = {};
        rec->Listed = 0;
        rec->Marks = row.Marks;
        r.SetName(*rec, row.Name);
        if (static_cast<std::size_t>(i) < laterOwn.size())
            later.Note(*rec, laterOwn[static_cast<std::size_t>(i)]);
        previous = row.Level;
    }
    PlaceChildRanges(r);
    tally::ResetTotals(r);
    tally::RollUp(r);
    later.Seal();
    r.SetLater(std::move(later));
    return tally::Outcome::Done;
}

void DeleteCompareTemps(CompareTemps& temps) {
    temps.Delete();
}

void PlaceChildRanges(tally::DirectoryResult& r) {
    // The records themselves hold the working figures, so that a table of tens of millions
    // of records needs no second table of indices: TotalFiles counts a parent's children,
    // then is the next free position of its range; Parent becomes the record's final index.
    const std::int32_t last = r.LastIndex();
    for (std::int32_t k = 0; k <= last; ++k) r.EditRecord(k).TotalFiles = 0;
    for (std::int32_t m = 1; m <= last; ++m) ++r.EditRecord(r.Record(m).Parent).TotalFiles;
    std::int32_t counter = 0;
    for (std::int32_t k = 0; k <= last; ++k) {
        tally::TDirRecord& parent = r.EditRecord(k);
        const std::int32_t children = parent.TotalFiles;
        parent.TotalFiles = counter + 1;
        if (children > 0) {
            parent.FirstChild = counter + 1;
            parent.LastChild = counter + children;
        }
        counter += children;
    }
    for (std::int32_t m = 1; m <= last; ++m) {
        tally::TDirRecord& rec = r.EditRecord(m);
        rec.Parent = r.EditRecord(rec.Parent).TotalFiles++;
    }
    r.EditRecord(0).Parent = 0;
    // Each exchange puts one record at its final place.
    for (std::int32_t i = 1; i <= last; ++i) {
        while (r.Record(i).Parent != i) {
            const std::int32_t t = r.Record(i).Parent;
            if (r.Record(t).Parent == t) {
                platform::MessageDlg(
                    QStringLiteral("Internal Error - duplicate sort order ") + QString::number(t),
                    platform::MsgKind::Error, platform::MsgButtons::Ok);
                return;
            }
            tally::SwapDirRecords(r.EditRecord(i), r.EditRecord(t));
        }
    }
}

bool IsSavedComparison(const tally::DirectoryResult& r) {
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const tally::TDirRecord& rec = r.Record(i);
        if (rec.FirstChild == kNoChildFirst && rec.LastChild == 0) return true;
    }
    return false;
}

}  // namespace results_file
