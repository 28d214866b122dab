/*
 * Moves the current row by key and click, opens its menu and runs the menu's commands, and lets a
 * column divider be moved from the keyboard. ListKey offers a key to the divider first, then to
 * row movement, then to the menu, and returns false for the rest. Row keys and clicks both end in
 * SetCurrentRow, which scrolls, repaints, and tells the treemap and assistive technology. Moving a
 * divider by keys shares the drag state of the mouse, so a repaint keeps its line and
 * CancelColumnDrag ends either kind.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>

#include "platform/help.h"
#include "platform/message_box.h"
#include "platform/name_text.h"
#include "view/column_drag.h"
#include "view/directory_path.h"
#include "view/forms/file_facts_dialog.h"
#include "view/forms/results_list_accessible.h"
#include "view/forms/results_window.h"

// The list by keys: the current row, its menu and copy, and the column dividers.

namespace view {

namespace {

// The length is passed on, so a zero byte does not cut the text short. Bytes that are not valid
// UTF-8 become replacement characters, so the result is for showing and copying, not for reaching
// a file.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The actions belong to the window and are added to it, so their shortcuts work with the menu
// closed; ShowRowMenu puts the same actions in its menu. An empty key sequence means no shortcut.
void ResultsWindow::AddRowActions() {
    auto add = [this](const char* text, QKeySequence keys, auto slot) {
        auto* action = new QAction(QString::fromLatin1(text), this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    copyAction_ = add("&Copy", QKeySequence::Copy, [this] { CopyCurrentRow(false); });
    copyPathAction_ = add("Copy &Path", {}, [this] { CopyCurrentRow(true); });
    openAction_ = add("&Open in File Manager", {}, [this] { OpenCurrentRowInFileManager(); });
    graphValuesAction_ =
        add("&Graph Values...", QKeySequence(Qt::CTRL | Qt::Key_G), [this] { OpenGraphValues(); });
    largestFilesAction_ = add("&Largest Files...", QKeySequence(Qt::CTRL | Qt::Key_L),
                              [this] { OpenFactsList(FactsList::LargestFiles); });
    ownersAction_ = add("O&wners...", QKeySequence(Qt::CTRL | Qt::Key_U),
                        [this] { OpenFactsList(FactsList::Owners); });
    // The choice is made from the pane's real state, not from the action's tick, which Qt has
    // already flipped when the slot runs.
    treemapAction_ = add("Show &Treemap", QKeySequence(Qt::CTRL | Qt::Key_T),
                         [this] { ShowTreemap(!TreemapShown()); });
    treemapAction_->setCheckable(true);
    // The window itself must be able to take the focus: showEvent gives it to the list, and
    // ListKey opens the menu on Enter only while the window has it.
    setFocusPolicy(Qt::StrongFocus);
    InstallResultsAccessibility();
}

// Counts whole rows between the header and the panel: with the panel at 559 and rows of 20, (559 -
// 20) / 20 = 26. It is at least 1, so that Page Up and Page Down still move in a very low window.
std::int32_t ResultsWindow::RowsInView() const {
    const std::int32_t height = layout_.Geometry().RowHeight;
    if (height <= 0) return 1;
    return std::max<std::int32_t>((bottomPanel_->y() - height) / height, 1);
}

QRect ResultsWindow::ListArea() const {
    return QRect(0, 0, ListRightEdge() + 1, bottomPanel_->y());
}

// Row 5 with row 3 at the top and a height of 20 starts at (5 - 3) * 20 + 20 = 60, the last 20
// being the header. A row that the panel cuts off counts as out of view.
QRect ResultsWindow::RowRect(std::int32_t row) const {
    const ListGeometry& g = layout_.Geometry();
    const std::int32_t top = (row - topRow_) * g.RowHeight + g.RowHeight;
    if (row < topRow_ || top + g.RowHeight > bottomPanel_->y()) return {};
    return QRect(0, top, ListRightEdge() + 1, g.RowHeight);
}

void ResultsWindow::SetCurrentRow(std::int32_t row) {
    if (rows_.Count() == 0) return;
    // Callers may pass rows beyond either end and rely on this clamp.
    currentRow_ = std::clamp(row, 0, rows_.Count() - 1);
    if (!scrollBar_->isHidden()) {
        const std::int32_t inView = RowsInView();
        // Scrolls just far enough: with 26 rows in view from 0, row 30 sets the bar to 30 - 26 + 1
        // = 5, showing rows 5 to 30. The bar's signal draws the list, and topRow_ is up to date
        // before the calls below.
        if (currentRow_ < scrollBar_->value()) {
            scrollBar_->setValue(currentRow_);
        } else if (currentRow_ >= scrollBar_->value() + inView) {
            scrollBar_->setValue(currentRow_ - inView + 1);
        }
    }
    // Needed when nothing scrolled: the mark of the current row is drawn only in a paint.
    update();
    TreemapFollowsRow();
    CurrentRowChanged(*this);
}

// Finds the row from the place drawn: y 65 with a height of 20 and row 3 at the top gives 3 + (65
// - 20) / 20 = 5. Clicks on the header, on the panel or below the last row are dropped.
void ResultsWindow::RowClicked(Qt::MouseButton button, QPoint at) {
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    const std::int32_t height = layout_.Geometry().RowHeight;
    if (height <= 0 || at.y() < height || at.y() >= bottomPanel_->y()) return;
    const std::int32_t row = topRow_ + (at.y() - height) / height;
    if (row >= rows_.Count()) return;
    SetCurrentRow(row);
    if (button == Qt::RightButton && at.x() <= layout_.GraphLeft()) ShowRowMenu(at);
}

// Sums may leave the list's range, as SetCurrentRow clamps them: Page Up from row 3 with a page of
// 26 asks for -23 and gets row 0.
bool ResultsWindow::MoveCurrentRow(int key) {
    const std::int32_t page = RowsInView();
    switch (key) {
        case Qt::Key_Up:
            SetCurrentRow(currentRow_ - 1);
            return true;
        case Qt::Key_Down:
            SetCurrentRow(currentRow_ + 1);
            return true;
        case Qt::Key_PageUp:
            SetCurrentRow(currentRow_ - page);
            return true;
        case Qt::Key_PageDown:
            SetCurrentRow(currentRow_ + page);
            return true;
        case Qt::Key_Home:
            SetCurrentRow(0);
            return true;
        case Qt::Key_End:
            SetCurrentRow(rows_.Count() - 1);
            return true;
        default:
            return false;
    }
}

bool ResultsWindow::ListKey(const QKeyEvent& event) {
    if (!owner_) return false;
    // Comes before the test for modifiers, as Ctrl+D would fail it, and before the menu, as Enter
    // drops a divider that is being moved.
    if (MoveDividerByKey(event)) return true;
    // Other combinations with Ctrl or Alt are left to the shortcuts and the buttons' mnemonics.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (MoveCurrentRow(event.key())) return true;
    // Enter and the menu key open the row's menu while the list, not a button, has the focus.
    const bool menuKey = event.key() == Qt::Key_Menu ||
                         (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (menuKey || (enter && QApplication::focusWidget() == this)) {
        // The menu opens under the row, 20 pixels in, or at the window's corner when the row has
        // been scrolled out of view.
        const QRect row = RowRect(currentRow_);
        ShowRowMenu(row.isEmpty() ? QPoint(0, 0) : QPoint(row.left() + 20, row.bottom()));
        return true;
    }
    return false;
}

void ResultsWindow::ShowRowMenu(QPoint at) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("rowMenu"));
    // The menu says which directory its commands act on.
    if (rows_.Count() > 0) {
        // Its commands act on the directory it names, wherever the focus goes meanwhile.
        menuDirectory_ = CurrentDirectory();
        menu.setTitle(FromUtf8(DirectoryPath(layout_.Result(), *menuDirectory_)));
        menu.setAccessibleName(menu.title());
    }
    menu.addAction(copyAction_);
    menu.addAction(copyPathAction_);
    menu.addAction(openAction_);
    menu.addSeparator();
    menu.addAction(graphValuesAction_);
    menu.addAction(largestFilesAction_);
    menu.addAction(ownersAction_);
    menu.addAction(treemapAction_);
    // exec() carries out the chosen command before it returns, so menuDirectory_ is cleared only
    // afterwards; cleared sooner, the command could act on another directory than the title names.
    menu.exec(mapToGlobal(at));
    menuDirectory_.reset();
}

void ResultsWindow::OpenFactsList(FactsList list) {
    if (!owner_) return;
    // The dialog takes the mouse, so a drag left open would not see its button released.
    CancelColumnDrag();
    FileFactsDialog dialog(this, MakeFactsTable(layout_.Result(), list, layout_.Units()), list,
                           services_.Desktop, services_.Messages);
    dialog.exec();
}

void ResultsWindow::CopyCurrentRow(bool pathOnly) {
    if (rows_.Count() == 0) return;
    // This need not be the current row's own record, as CurrentDirectory can also answer with the
    // directory chosen in the treemap.
    const std::int32_t record = CurrentDirectory();
    const std::string text = pathOnly ? DirectoryPath(layout_.Result(), record)
                                      : RowCopyText(layout_.Result(), layout_.Units(), record);
    QApplication::clipboard()->setText(FromUtf8(text));
}

void ResultsWindow::OpenCurrentRowInFileManager() {
    if (rows_.Count() == 0) return;
    const std::string path = DirectoryPath(layout_.Result(), CurrentDirectory());
    // The URL is made from the path's own bytes, not through FromUtf8, so a name that is not valid
    // UTF-8 is not altered on the way.
    const QUrl url = platform::LocalFileUrl(path);
    if (!services_.Desktop.Open(url))
        platform::MessageDlg(services_.Messages,
                             QStringLiteral("The file manager could not be started."),
                             platform::MsgKind::Information, platform::MsgButtons::Ok);
}

// Works as a small mode: keyDivider_ is 0 outside it, and then only Ctrl+D is taken. Within it,
// keys other than the arrows left and right, Enter and Escape return false, so Up and Down still
// move the current row.
bool ResultsWindow::MoveDividerByKey(const QKeyEvent& event) {
    const bool choose = event.key() == Qt::Key_D && event.modifiers() == Qt::ControlModifier;
    if (!choose && keyDivider_ == 0) return false;
    const ListGeometry& g = layout_.Geometry();
    if (choose) {
        // Ends the drag under way, by mouse or key, before another divider is chosen.
        CancelColumnDrag();
        // Goes round the five dividers: 0 gives 1, 1 gives 2, and 5 gives 5 % 5 + 1 = 1 again.
        keyDivider_ = keyDivider_ % 5 + 1;
        dragging_ = true;
        dragStartX_ = dragLastX_ = g.Col[keyDivider_];
        DrawDragLine(dragLastX_);
        return true;
    }
    switch (event.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const std::int32_t step = std::max(g.AvgCharWidth, 1);
            const std::int32_t x = dragLastX_ + (event.key() == Qt::Key_Left ? -step : step);
            // The line is drawn by inversion, so drawing it again at the old place removes it.
            // With a character width of 7, Left takes it from 200 to 193; the step is at least 1
            // and the place stays within the list.
            DrawDragLine(dragLastX_);
            dragLastX_ = std::clamp(x, 0, ListRightEdge());
            DrawDragLine(dragLastX_);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // The place is noted before CancelColumnDrag ends the drag.
            const std::int32_t to = dragLastX_;
            keyDivider_ = 0;
            CancelColumnDrag();
            ListGeometry geometry = layout_.Geometry();
            // DropColumn works on a copy of the geometry. The layout takes it over only when the
            // drop counts, and the list is then drawn anew with the moved columns.
            if (DropColumn(geometry.Col, dragStartX_, to, geometry.AvgCharWidth)) {
                layout_.SetGeometry(geometry);
                layout_.Rescale(*canvas_);
                InvalidateList();
            }
            return true;
        }
        case Qt::Key_Escape:
            keyDivider_ = 0;
            CancelColumnDrag();
            return true;
        default:
            return false;
    }
}

// The current row is drawn inverted, as the drag line is, so that the two cross cleanly.
void ResultsWindow::DrawCurrentRow(QPainter& painter) const {
    const QRect row = RowRect(currentRow_);
    // The test for rows is needed because currentRow_ is 0 for an empty list too, and row 0 would
    // still have a place in the window.
    if (!owner_ || row.isEmpty() || rows_.Count() == 0) return;
    // Difference with white turns each colour part c into 255 - c, so black text on white becomes
    // white on black. The usual mode is put back for whatever is painted next.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(row, Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace view
