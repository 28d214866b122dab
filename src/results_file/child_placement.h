#pragma once
// Where the rows of a merged comparison go in the rebuilt table. The rows come depth first;
// the table holds the children of each directory together, one directory after the other
// in row order. Two passes over the rows place each record once, at its final index, so
// that the records of a table of tens of millions are written where they stay rather than
// moved about the whole table.

#include <cstdint>
#include <vector>

namespace results_file {

class ChildPlacement {
public:
    // First pass, row after row: a row whose parent is the row `parent` (-1: the root).
    // Throws std::bad_alloc.
    void Count(std::int32_t parent);
    // Between the passes.
    void Finish();

    // Second pass, row after row in the same order: the index of the row in the table.
    std::int32_t Place(std::int32_t row, std::int32_t parent);
    // The indices of the row's children, First > Last when it has none; asked as the row
    // is placed, before any of them.
    struct Range {
        std::int32_t First;
        std::int32_t Last;
    };
    Range ChildrenOf(std::int32_t row) const;

private:
    // By row: in the first pass its children counted, then where its next child goes.
    std::vector<std::int32_t> next_;
};

}  // namespace results_file
