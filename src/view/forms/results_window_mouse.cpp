#include "platform/screen_cursor.h"
#include "view/column_drag.h"
#include "view/forms/graph_values_dialog.h"
#include "view/forms/results_window.h"

// The mouse over the list: column dividers and the graph range.

namespace view {

namespace {

void ShowCursor(platform::CursorKind kind) {
    if (platform::ScreenCursor() != kind) platform::SetScreenCursor(kind);
}

}  // namespace

void ResultsWindow::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
    if (button != Qt::LeftButton || !OnColumnDivider(Layout.Geometry.Col, x)) return;
    grabMouse();
    Dragging = true;
    DragStartX = x;
    DrawDragLine(x);
    DragLastX = x;
}

void ResultsWindow::FormMouseMove(Qt::KeyboardModifiers, int x, int) {
    if (Dragging) {
        DrawDragLine(DragLastX);
        DrawDragLine(x);
        DragLastX = x;
        return;
    }
    ShowCursor(OnColumnDivider(Layout.Geometry.Col, x) ? platform::CursorKind::SizeHorizontal
                                                       : platform::CursorKind::Default);
}

void ResultsWindow::FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
    LastMouseUpX = x;
    if (button == Qt::RightButton) {
        if (x > Layout.GraphLeft()) {
            // The dialog takes the mouse; a drag under way is dropped where it began.
            CancelColumnDrag();
            OpenGraphValues();
        }
        return;
    }
    if (button != Qt::LeftButton || !Dragging) return;
    CancelColumnDrag();
    if (!DropColumn(Layout.Geometry.Col, DragStartX, x, Layout.Geometry.AvgCharWidth)) return;
    Layout.EvaluateGraphVisible();
    Layout.ComputeScale();
    InvalidateList();
}

void ResultsWindow::FormDblClick() {
    if (LastMouseUpX > Layout.GraphLeft()) OpenGraphValues();
}

void ResultsWindow::DrawDragLine(std::int32_t x) {
    view::DrawDragLine(*WindowCanvas(), x, height());
    CanvasChanged();
}

void ResultsWindow::CancelColumnDrag() {
    if (!Dragging) return;
    releaseMouse();
    DrawDragLine(DragLastX);
    Dragging = false;
}

void ResultsWindow::OpenGraphValues() {
    GraphValuesDialog dialog(this, Layout.Result.Header.GraphMin, Layout.Result.Header.GraphMax);
    if (!dialog.ExecuteRange(Layout.RangeMin, Layout.RangeMax)) return;
    Layout.EvaluateGraphVisible();
    Layout.ComputeScale();
    InvalidateList();
}

void ResultsWindow::leaveEvent(QEvent* event) {
    // The sizing cursor belongs to the dividers; it does not follow the pointer out.
    if (!Dragging) ShowCursor(platform::CursorKind::Default);
    QDialog::leaveEvent(event);
}

}  // namespace view
