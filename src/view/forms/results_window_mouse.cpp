/*
 * Turns mouse events over the list into column resizing and graph range editing. A left press on a
 * divider grabs the mouse and starts a drag, moves redraw a guide line, and the release stores the
 * new geometry before the scale is worked out and the list repainted. Each release position is
 * remembered, because the double-click handler gets no coordinates of its own.
 */
#include "platform/desktop.h"
#include "view/column_drag.h"
#include "view/forms/graph_values_dialog.h"
#include "view/forms/results_window.h"

// The mouse over the list: column dividers and the graph range.

namespace view {

namespace {

void ShowCursor(platform::Desktop& desktop, platform::CursorKind kind) {
    if (desktop.Cursor() != kind) desktop.SetCursor(kind);
}

}  // namespace

void ResultsWindow::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
    if (button != Qt::LeftButton || !OnColumnDivider(layout_.Geometry().Col, x)) return;
    grabMouse();
    dragging_ = true;
    dragStartX_ = x;
    DrawDragLine(x);
    dragLastX_ = x;
}

void ResultsWindow::FormMouseMove(Qt::KeyboardModifiers, int x, int) {
    if (dragging_) {
        // Drawing at the last position once more takes the old line away, so dragLastX_ must name
        // the place where the line now stands.
        DrawDragLine(dragLastX_);
        DrawDragLine(x);
        dragLastX_ = x;
        return;
    }
    ShowCursor(services_.Desktop, OnColumnDivider(layout_.Geometry().Col, x)
                                      ? platform::CursorKind::SizeHorizontal
                                      : platform::CursorKind::Default);
}

void ResultsWindow::FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
    lastMouseUpX_ = x;
    if (button == Qt::RightButton) {
        if (x > layout_.GraphLeft()) {
            // The dialog takes the mouse; a drag under way is dropped where it began.
            CancelColumnDrag();
            OpenGraphValues();
        }
        return;
    }
    if (button != Qt::LeftButton || !dragging_) return;
    // The guide line goes before the layout changes. Cancelling leaves dragStartX_ as it was, so
    // DropColumn can still use it below.
    CancelColumnDrag();
    ListGeometry geometry = layout_.Geometry();
    // DropColumn works on a copy of the geometry, so a false return leaves the layout untouched.
    if (!DropColumn(geometry.Col, dragStartX_, x, geometry.AvgCharWidth)) return;
    layout_.SetGeometry(geometry);
    layout_.Rescale(*canvas_);
    InvalidateList();
}

void ResultsWindow::FormDblClick() {
    // Qt delivers a press and a release before the double click, so lastMouseUpX_ holds the spot
    // of the first click.
    if (lastMouseUpX_ > layout_.GraphLeft()) OpenGraphValues();
}

void ResultsWindow::DrawDragLine(std::int32_t x) {
    view::DrawDragLine(*canvas_, x, height());
    CanvasChanged();
}

void ResultsWindow::CancelColumnDrag() {
    if (!dragging_) return;
    releaseMouse();
    DrawDragLine(dragLastX_);
    dragging_ = false;
}

void ResultsWindow::OpenGraphValues() {
    const tally::ResultHeader& header = layout_.Result().Header();
    GraphValuesDialog dialog(this, services_, header.GraphMin, header.GraphMax);
    const std::optional<GraphRange> range =
        dialog.ExecuteRange(layout_.RangeMin(), layout_.RangeMax());
    if (!range) return;
    // The scale depends on the range, so the range is set before Rescale.
    layout_.SetRange(range->Min, range->Max);
    layout_.Rescale(*canvas_);
    InvalidateList();
}

void ResultsWindow::leaveEvent(QEvent* event) {
    // The sizing cursor belongs to the dividers; it does not follow the pointer out.
    if (!dragging_) ShowCursor(services_.Desktop, platform::CursorKind::Default);
    QDialog::leaveEvent(event);
}

}  // namespace view
