/*
 * Finds the column divider near an x position, moves it together with the later ones, and draws
 * the drag line.
 */
#include "view/column_drag.h"

namespace view {

// A divider at 100 is hit from 98 to 101.
bool NearColumn(std::int32_t x, std::int32_t c) {
    const std::int64_t d = static_cast<std::int64_t>(x) - c;
    return d >= -2 && d <= 1;
}

int DividerAt(const ColumnPositions& col, std::int32_t x) {
    for (int i = 1; i <= 5; ++i) {
        if (NearColumn(x, col[i])) return i;
    }
    return 0;
}

bool DropColumn(ColumnPositions& col, std::int32_t startX, std::int32_t x, std::int32_t minGap) {
    const int i = DividerAt(col, startX);
    if (i == 0) return false;
    if (static_cast<std::int64_t>(x) < static_cast<std::int64_t>(col[i - 1]) + minGap) return false;
    const std::int32_t shift = x - col[i];
    // An equal shift keeps the later gaps; only the one before divider i changes.
    for (int j = 5; j >= i; --j) col[j] += shift;
    return true;
}

void DrawDragLine(platform::Canvas& canvas, std::int32_t x, std::int32_t height) {
    canvas.SetPenColor(Qt::gray);
    const platform::RasterOp saved = canvas.GetROP2();
    // R2_NOT inverts the pixels, so drawing again at the same x erases the line.
    canvas.SetROP2(platform::R2_NOT);
    canvas.MoveToEx(x, 0);
    canvas.LineTo(x, height);
    canvas.SetROP2(saved);
    canvas.SetPenColor(Qt::black);
}

}  // namespace view
