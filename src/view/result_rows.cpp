/*
 * Numbers the listed records of a result so that they can be read row by row, and makes the texts
 * that stand beside or replace a row. Rebuild must run before a row is read: it keeps a pointer to
 * the result and the table index of each listed record, and the row methods go from row number to
 * index to record. The free functions take a record or a table index instead, so they work without
 * any rows.
 */
#include "view/result_rows.h"

#include "tally/row_walk.h"
#include "view/directory_path.h"

namespace view {

void ResultRows::Rebuild(const tally::DirectoryResult& r) {
    result_ = &r;
    indices_.clear();
    tally::ListedRows walk(r);
    while (walk.Next()) indices_.push_back(walk.Index());
}

const tally::TDirRecord& ResultRows::Row(std::int32_t row) const {
    return result_->Record(Index(row));
}

std::string ResultRows::Name(std::int32_t row) const {
    if (row == 0) return result_->Header().ResultPath;
    return std::string(Row(row).Name.View());
}

std::string ResultRows::Path(std::int32_t row) const {
    return DirectoryPath(*result_, Index(row));
}

std::string_view ChangeMark(const tally::TDirRecord& r) {
    // New is tested first, here and in MarkSuffix, so a record with both marks reads as new.
    if (r.Marks & tally::kMarkNew) return "new";
    if (r.Marks & tally::kMarkGone) return "gone";
    return {};
}

std::string_view MarkSuffix(const tally::TDirRecord& r) {
    if (r.Marks & tally::kMarkNew) return " (new)";
    if (r.Marks & tally::kMarkGone) return " (gone)";
    return {};
}

std::string MarkedName(std::string_view name, const tally::TDirRecord& r) {
    return std::string(name).append(MarkSuffix(r));
}

std::array<std::string, 4> RowFigures(const DisplayUnits& units, const tally::TDirRecord& r) {
    // Counts pass inUnits as false, so they stay whole numbers without a unit letter whatever the
    // units.
    return {FormatSize(units, tally::SizeValue::FromInt32(r.OwnFiles), false),
            FormatSize(units, tally::SizeValue::FromInt32(r.TotalFiles), false),
            FormatSize(units, r.OwnSize, true), FormatSize(units, r.TotalSize, true)};
}

namespace {

// A path as one cell of pasted text: in double quotes, its own doubled, when it holds a
// separator of cells or rows or a quote.
std::string CellText(const std::string& path) {
    if (path.find_first_of("\t\n\r\"") == std::string::npos) return path;
    std::string cell(1, '"');
    for (const char c : path) {
        if (c == '"') cell += '"';
        cell += c;
    }
    return cell + '"';
}

}  // namespace

std::string RowCopyText(const tally::DirectoryResult& r, const DisplayUnits& units,
                        std::int32_t index) {
    // index is a position in the table, not a row number; ResultRows::Index converts.
    std::string text = CellText(DirectoryPath(r, index));
    for (const std::string& figure : RowFigures(units, r.Record(index))) text += '\t' + figure;
    return text;
}

}  // namespace view
