#pragma once
// The treemap beside the results list: the result as nested rectangles, one of them the
// current directory, which the list and the map share. Arrows move between tiles (Left and
// Right among the directory's siblings, largest first; Up to its parent, Down to its
// largest subdirectory), Enter zooms into the current directory, Backspace out, the menu
// key and the right button ask for the row menu. Assistive technology reads the pane as a
// tree whose item is the current tile (treemap_accessible.h).

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "platform/drawing/qt_canvas.h"
#include "tally/dir_table.h"
#include "view/text/display_units.h"
#include "view/treemap/treemap_layout.h"

namespace view {

class TreemapPane : public QWidget {
    Q_OBJECT
public:
    explicit TreemapPane(QWidget* parent = nullptr);

    // Shows r (borrowed until the next Show or Forget) from its start directory, sizes in
    // units; the start directory is current.
    void Show(const tally::DirectoryResult& r, const DisplayUnits& units);
    // Lets go of the result, which is about to change.
    void Forget();
    // The current directory (a record of the result); the list's choice makes a directory
    // current without CurrentChosen, zooming out as far as it lies outside the map.
    std::int32_t Current() const { return current_; }
    void SetCurrent(std::int32_t record);
    // The directory the map is laid out from: the start directory until zoomed in.
    std::int32_t ZoomRoot() const { return map_.Root(); }
    // What assistive technology reads of the current tile: its name, then its path, size,
    // share of its parent and the directory zoomed into; the tile's box in the pane.
    QString CurrentName() const;
    QString CurrentDescription() const;
    QRect CurrentBox() const;
    const Treemap& Map() const { return map_; }

signals:
    // The user made record current, by the mouse or a key.
    void CurrentChosen(std::int32_t record);
    // The row menu is asked for at a point of the pane.
    void MenuAsked(QPoint at);
    // The pane's left edge is dragged to x (global), and then let go.
    void EdgeDragged(int x);
    void EdgeDropped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayOut(std::int32_t root);
    void Choose(std::int32_t record);
    // The record an arrow key moves to from the current one; the current one for none.
    std::int32_t Neighbour(int key) const;
    // The tile drawn for record: its own, else that of its nearest ancestor laid out.
    std::int32_t ShownTile(std::int32_t record) const;
    bool InMap(std::int32_t record) const;
    void Announce();

    const tally::DirectoryResult* result_ = nullptr;
    DisplayUnits units_;
    Treemap map_;
    std::int32_t current_ = 0;
    QImage image_;
    platform::GlyphWidths glyphWidths_;  // of the canvas of every lay-out
    bool draggingEdge_ = false;
};

}  // namespace view
