/*
 * Draws a directory result as nested tiles into an image and moves a current directory through it
 * by mouse and keyboard. LayOut makes the image and the tile map together for one root; painting
 * only copies the image and outlines the current tile, so a move within the map needs no new
 * layout. Moves by the user go through Choose, which emits CurrentChosen, while SetCurrent serves
 * the list and emits nothing. The record helpers read result_ without a check, so their callers
 * test it first.
 */
#include "view/forms/treemap_pane.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/drawing/qt_canvas.h"
#include "platform/shown_bytes.h"
#include "view/directory_path.h"
#include "view/forms/treemap_accessible.h"
#include "view/treemap/treemap_picture.h"
#include "view/treemap_canvas.h"

namespace view {

namespace {

// The width at the pane's left edge where the mouse drags the edge.
constexpr qreal kEdge = 5;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TreemapPane::TreemapPane(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    InstallTreemapAccessibility();
    setAccessibleName(QStringLiteral("Treemap"));
    setAccessibleDescription(QStringLiteral(
        "Treemap: arrows move between directories, Enter zooms in, Backspace zooms out"));
}

void TreemapPane::Show(const tally::DirectoryResult& r, const DisplayUnits& units) {
    result_ = &r;
    units_ = units;
    current_ = 0;
    LayOut(0);
    Announce();
}

void TreemapPane::Forget() {
    result_ = nullptr;
    map_ = Treemap();
    current_ = 0;
    image_ = QImage();
    update();
}

void TreemapPane::SetCurrent(std::int32_t record) {
    // A record that is already current is ignored, so nothing is repainted or announced twice.
    if (!result_ || record < 0 || record > result_->LastIndex() || record == current_) return;
    current_ = record;
    if (!InMap(record)) {
        std::int32_t root = map_.Root();
        // Zooms out one parent at a time, laying out at each step because InMap compares with the
        // map's own root. Zoomed into A/B with a record under A/C, it stops at A. Record 0, the
        // start directory, ends the loop at the latest.
        while (root > 0 && !InMap(record)) {
            root = result_->Record(root).Parent;
            LayOut(root);
        }
    }
    update();
    Announce();
}

bool TreemapPane::InMap(std::int32_t record) const {
    // The climb starts at the record itself, so the zoom root counts as inside the map.
    for (std::int32_t i = record; i >= 0; i = result_->Record(i).Parent)
        if (i == map_.Root()) return true;
    return false;
}

void TreemapPane::LayOut(std::int32_t root) {
    if (!result_ || width() <= 0 || height() <= 0) {
        map_ = Treemap();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The image has device pixels but is drawn in widget units: a pane of 400 by 300 at ratio 2
    // gets an 800 by 600 image and still uses coordinates up to 400 and 300.
    image_ = QImage(size() * ratio, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::white);
    platform::QtCanvas canvas(&image_, platform::TextRuns::Immediate, &glyphWidths_);
    canvas.SetFont(platform::CanvasFontFrom(font()));
    CanvasTreemapSurface surface(canvas);
    TreemapLook look;
    look.Units = units_;
    // The boxes used for mouse hits and the outline come from the same call that paints, so they
    // match the picture.
    map_ = PaintTreemap(*result_, root,
                        {0, 0, static_cast<float>(width()), static_cast<float>(height())}, look,
                        surface);
    update();
}

std::int32_t TreemapPane::ShownTile(std::int32_t record) const {
    for (std::int32_t i = record; i >= 0; i = result_->Record(i).Parent) {
        const std::int32_t tile = map_.TileOf(i);
        if (tile >= 0) return tile;
        // Ancestors above the zoom root have no place in this map, so the climb stops there and
        // gives -1.
        if (i == map_.Root()) break;
    }
    return -1;
}

void TreemapPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!result_) return;
    painter.drawImage(0, 0, image_);
    const std::int32_t tile = ShownTile(current_);
    if (tile < 0) return;
    const TreemapRect& b = map_.Tiles()[static_cast<std::size_t>(tile)].Box;
    const QRectF box(b.Left, b.Top, b.Width(), b.Height());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
    painter.setBrush(Qt::NoBrush);
    // Half of the three-unit pen lies on each side of the line, so an inset of 1.5 keeps the
    // outline within the tile.
    painter.drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
}

void TreemapPane::resizeEvent(QResizeEvent*) {
    // Boxes depend on the size, so everything is laid out again from the directory now zoomed
    // into.
    if (result_) LayOut(map_.Root());
}

void TreemapPane::Choose(std::int32_t record) {
    // Neighbour returns the current record when there is nowhere to go, and this check turns that
    // into no move and no signal.
    if (record == current_) return;
    current_ = record;
    update();
    Announce();
    emit CurrentChosen(record);
}

void TreemapPane::mousePressEvent(QMouseEvent* event) {
    // A left press in the edge strip starts a drag and changes neither focus nor current tile; at
    // x = 4 it drags, at x = 5 it chooses.
    if (event->button() == Qt::LeftButton && event->position().x() < kEdge) {
        draggingEdge_ = true;
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (!result_) return;
    const std::int32_t tile = map_.TileAt(static_cast<float>(event->position().x()),
                                          static_cast<float>(event->position().y()));
    // The choice comes before the menu signal, so the row menu applies to the tile under the
    // pointer.
    if (tile >= 0) Choose(map_.Tiles()[static_cast<std::size_t>(tile)].Record);
    if (event->button() == Qt::RightButton) emit MenuAsked(event->position().toPoint());
}

void TreemapPane::mouseMoveEvent(QMouseEvent* event) {
    if (draggingEdge_) {
        // The pane moves with its edge during the drag, so a position relative to the pane would
        // shift under the pointer; the global one does not.
        emit EdgeDragged(static_cast<int>(event->globalPosition().x()));
        return;
    }
    setCursor(event->position().x() < kEdge ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TreemapPane::mouseReleaseEvent(QMouseEvent* event) {
    if (!draggingEdge_ || event->button() != Qt::LeftButton) return;
    draggingEdge_ = false;
    emit EdgeDropped();
}

void TreemapPane::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press of the double click has already made the tile under the pointer current.
    if (result_ && event->button() == Qt::LeftButton) LayOut(current_);
}

std::int32_t TreemapPane::Neighbour(int key) const {
    const tally::TDirRecord& rec = result_->Record(current_);
    // Up stops at the zoom root; going further out is left to Backspace.
    if (key == Qt::Key_Up) return current_ == map_.Root() ? current_ : rec.Parent;
    // Siblings (Left, Right) and children (Down) in the map's order, largest first.
    const std::int32_t parent = key == Qt::Key_Down ? current_ : rec.Parent;
    // The start directory has no parent and therefore no siblings.
    if (parent < 0) return current_;
    std::vector<std::int32_t> order;
    // Only directories with a tile of their own are candidates, so the arrows skip those too small
    // to be drawn.
    for (const TreemapTile& t : map_.Tiles())
        if (t.Kind == TileKind::Directory && t.Record != map_.Root() &&
            result_->Record(t.Record).Parent == parent)
            order.push_back(t.Record);
    if (order.empty()) return current_;
    if (key == Qt::Key_Down) return order.front();
    const auto at = std::find(order.begin(), order.end(), current_);
    // A current directory without its own tile has no place in the order, so Left and Right both
    // go to the first sibling drawn.
    if (at == order.end()) return order.front();
    // The ends do not wrap round: Right on the last sibling and Left on the first stay put.
    if (key == Qt::Key_Right) return std::next(at) == order.end() ? current_ : *std::next(at);
    return at == order.begin() ? current_ : *std::prev(at);
}

void TreemapPane::keyPressEvent(QKeyEvent* event) {
    // Keys with Ctrl or Alt go to the base class, which leaves them to the parent widget.
    if (!result_ || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const bool menuKey =
        key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        const std::int32_t tile = ShownTile(current_);
        // The menu opens 20 units inside the tile's top left corner, or at the pane's corner when
        // no tile is shown.
        const QPoint at = tile < 0 ? QPoint(0, 0)
                                   : QPoint(static_cast<int>(map_.Tiles()[tile].Box.Left) + 20,
                                            static_cast<int>(map_.Tiles()[tile].Box.Top) + 20);
        emit MenuAsked(at);
    } else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
               key == Qt::Key_Down) {
        Choose(Neighbour(key));
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const tally::TDirRecord& rec = result_->Record(current_);
        // FirstChild greater than LastChild marks a directory without subdirectories, which is not
        // zoomed into. The announcement follows either way, as the description names the zoom
        // root.
        if (rec.FirstChild <= rec.LastChild) LayOut(current_);
        Announce();
    } else if (key == Qt::Key_Backspace) {
        const std::int32_t root = map_.Root();
        if (root > 0) LayOut(result_->Record(root).Parent);
        Announce();
    } else {
        QWidget::keyPressEvent(event);
    }
}

QString TreemapPane::CurrentName() const {
    if (!result_) return {};
    const tally::TDirRecord& rec = result_->Record(current_);
    // The start directory, the one without a parent, is named by the result's path instead of its
    // record name.
    return FromUtf8(platform::EscapedName(
        rec.Parent < 0 ? std::string_view(result_->Header().ResultPath) : rec.Name.View()));
}

QString TreemapPane::CurrentDescription() const {
    if (!result_) return {};
    const tally::TDirRecord& rec = result_->Record(current_);
    QString text = FromUtf8(platform::EscapedName(DirectoryPath(*result_, current_))) +
                   QStringLiteral(", ") + FromUtf8(FormatSize(units_, rec.TotalSize, true));
    if (rec.Parent >= 0) {
        const tally::TDirRecord& parent = result_->Record(rec.Parent);
        const long double whole = parent.TotalSize.Widen();
        // A parent of size zero gives 0.0 and avoids the division. A directory of 512 bytes in one
        // of 2048 reads as 25.0%.
        const double share =
            whole > 0 ? static_cast<double>(rec.TotalSize.Widen() / whole * 100) : 0.0;
        const std::string parentName =
            platform::EscapedName(parent.Parent < 0 ? std::string_view(result_->Header().ResultPath)
                                                    : parent.Name.View());
        text += QStringLiteral(", %1% of ").arg(share, 0, 'f', 1) + FromUtf8(parentName);
    }
    if (map_.Root() != 0)
        text += QStringLiteral(", zoomed into ") +
                FromUtf8(platform::EscapedName(DirectoryPath(*result_, map_.Root())));
    return text;
}

QRect TreemapPane::CurrentBox() const {
    const std::int32_t tile = result_ ? ShownTile(current_) : -1;
    // With no tile to point at, the whole pane stands in as the box.
    if (tile < 0) return rect();
    const TreemapRect& b = map_.Tiles()[static_cast<std::size_t>(tile)].Box;
    return QRectF(b.Left, b.Top, b.Width(), b.Height()).toAlignedRect();
}

void TreemapPane::Announce() {
    CurrentTileChanged(*this);
}

}  // namespace view
