#include "results_file/child_placement.h"

namespace results_file {

void ChildPlacement::Count(std::int32_t parent) {
    next_.push_back(0);
    if (parent >= 0) ++next_[static_cast<std::size_t>(parent)];
}

void ChildPlacement::Finish() {
    std::int32_t placed = 1;  // the root's place is 0
    for (std::int32_t& children : next_) {
        const std::int32_t first = placed;
        placed += children;
        children = first;
    }
}

std::int32_t ChildPlacement::Place(std::int32_t row, std::int32_t parent) {
    return row == 0 ? 0 : next_[static_cast<std::size_t>(parent)]++;
}

// The children of a row are placed right before those of the next row, and neither has
// begun when the row is placed.
ChildPlacement::Range ChildPlacement::ChildrenOf(std::int32_t row) const {
    const auto k = static_cast<std::size_t>(row);
    const std::int32_t end =
        k + 1 < next_.size() ? next_[k + 1] : static_cast<std::int32_t>(next_.size());
    return {next_[k], end - 1};
}

}  // namespace results_file
