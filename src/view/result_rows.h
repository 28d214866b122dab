#pragma once
// The rows of the results list in the order it shows them, for what reads the list a row
// at a time rather than drawing it: the results window's current row, what it copies, and
// the list as a table for assistive technology.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tally/dir_table.h"
#include "view/text/display_units.h"

namespace view {

class ResultRows {
public:
    // The listed records of r in display order; r is borrowed and must outlive the rows.
    // Made again whenever the table or its filter changes.
    void Rebuild(const tally::DirectoryResult& r);
    std::int32_t Count() const { return static_cast<std::int32_t>(indices_.size()); }
    // row in [0, Count()).
    const tally::TDirRecord& Row(std::int32_t row) const;
    // The index in the table of the row's record.
    std::int32_t Index(std::int32_t row) const { return indices_[static_cast<std::size_t>(row)]; }
    // The row's name as the list shows it: the start path for row 0, else the name.
    std::string Name(std::int32_t row) const;
    // The full path of the row's directory as it is on disk, ending in "/" (DirectoryPath).
    std::string Path(std::int32_t row) const;

private:
    const tally::DirectoryResult* result_ = nullptr;
    std::vector<std::int32_t> indices_;  // per row, the record's index in the table
};

// What a comparison says of a directory beside its figures: "new" for one only the later
// result holds, "gone" for one only the earlier holds, else nothing.
std::string_view ChangeMark(const tally::TDirRecord& r);
// What the list draws after the name for the mark: " (new)", " (gone)" or nothing.
std::string_view MarkSuffix(const tally::TDirRecord& r);
// The name as the list draws it, with MarkSuffix after it.
std::string MarkedName(std::string_view name, const tally::TDirRecord& r);

// The four figures of a row as the list shows them: Files, Files*, Size, Size*.
std::array<std::string, 4> RowFigures(const DisplayUnits& units, const tally::TDirRecord& r);

// What Copy puts on the clipboard for record index of r: the path, then the four figures,
// separated by tabs, so that a spreadsheet takes them as cells (a path that holds a tab,
// a line end or a double quote in double quotes, its own doubled).
std::string RowCopyText(const tally::DirectoryResult& r, const DisplayUnits& units,
                        std::int32_t index);

}  // namespace view
