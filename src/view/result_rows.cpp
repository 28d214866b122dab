/*
 * Keeps a flat list of pointers to the listed records of a directory table, so that a row number
 * finds its record directly. Names, full paths and the tab-separated copy text are built from that
 * list and the table on request. Rebuild has to come before a row is read, since the table pointer
 * starts null.
 */
#include "view/result_rows.h"

#include <algorithm>

#include "tally/row_walk.h"
#include "tally/tree_walk.h"

namespace view {

void ResultRows::Rebuild(const tally::DirectoryResult& r) {
    result_ = &r;
    records_.clear();
    tally::ForEachListedRow(r, [&](const tally::TDirRecord& rec) { records_.push_back(&rec); });
}

const tally::TDirRecord& ResultRows::Row(std::int32_t row) const {
    return *records_[static_cast<std::size_t>(row)];
}

std::string ResultRows::Name(std::int32_t row) const {
    if (row == 0) return result_->Header().ResultPath;
    return std::string(Row(row).Name.View());
}

std::string ResultRows::Path(std::int32_t row) const {
    std::vector<const tally::TDirRecord*> chain;
    // The start record has a negative Parent and ends the climb, so for row 0 the chain stays
    // empty and the path is the header's alone.
    for (const tally::TDirRecord* rec = &Row(row); rec->Parent >= 0;
         rec = &result_->Record(rec->Parent))
        chain.push_back(rec);
    std::string path = result_->Header().ResultPath;
    // The chain runs from the row upwards; backwards it gives the parents first.
    std::for_each(chain.rbegin(), chain.rend(), [&](const tally::TDirRecord* rec) {
        tally::AppendOnDiskName(*rec, path);
        path += '/';
    });
    return path;
}

std::array<std::string, 4> RowFigures(const DisplayUnits& units, const tally::TDirRecord& r) {
    return {FormatSize(units, tally::SizeValue::FromInt32(r.OwnFiles), false),
            FormatSize(units, tally::SizeValue::FromInt32(r.TotalFiles), false),
            FormatSize(units, r.OwnSize, true), FormatSize(units, r.TotalSize, true)};
}

std::string RowCopyText(const ResultRows& rows, const DisplayUnits& units, std::int32_t row) {
    std::string text = rows.Path(row);
    for (const std::string& figure : RowFigures(units, rows.Row(row))) text += '\t' + figure;
    return text;
}

}  // namespace view
