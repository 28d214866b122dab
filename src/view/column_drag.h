#pragma once
// Dragging the column dividers of the results list: where a divider can be grabbed, where
// a dragged one may be dropped, and the inverted line that follows the pointer.

#include <array>
#include <cstdint>

#include "platform/drawing/canvas.h"

namespace view {

using ColumnPositions = std::array<std::int32_t, 6>;

// x lies in the grab zone of the divider at c: two pixels left of it, on it, or one right.
bool NearColumn(std::int32_t x, std::int32_t c);

// The first divider Col[1..5] whose grab zone holds x; 0 when there is none.
int DividerAt(const ColumnPositions& col, std::int32_t x);
inline bool OnColumnDivider(const ColumnPositions& col, std::int32_t x) {
    return DividerAt(col, x) != 0;
}

// Drops the divider grabbed at startX at x: it lands at x and the dividers right of it
// keep their distances (there is no limit on the right). False, and col unchanged, when
// startX grabbed no divider or x is closer than minGap to the divider on its left
// (Col[0] = 0 for the first).
bool DropColumn(ColumnPositions& col, std::int32_t startX, std::int32_t x, std::int32_t minGap);

// Inverts a one-pixel vertical line at x from y 0 to height; drawing the same line again
// restores the surface. The raster mode is restored and the pen left black.
void DrawDragLine(platform::Canvas& canvas, std::int32_t x, std::int32_t height);

}  // namespace view
