#pragma once
// The results window: the drawn results list with its bar graph, a vertical scroll bar,
// and a bottom panel with the date line, the legend of the starred columns and the Save,
// Print and Close buttons. Created once at start and reused for every result; shown
// maximised and modal while its owner, the main window, is hidden. It reaches its owner
// only through ResultsWindowOwner.
//
// The layout draws the list on the canvas of a backing image, which the window hands it for
// each drawing; the paint event shows that image. Drawing on the canvas outside a paint event is
// shown by CanvasChanged().

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/drawing/qt_canvas.h"
#include "platform/services.h"
#include "platform/widgets/file_dialogs.h"
#include "view/facts_table.h"
#include "view/list_layout.h"
#include "view/result_rows.h"
#include "view/results_window_owner.h"

class QAction;
class QFrame;
class QKeyEvent;
class QPainter;
class QLabel;
class QPushButton;
class QScrollBar;

namespace view {

class TreemapPane;

class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    // result: the owner's result, which the window reads for its whole life.
    // services: what the window asks of the process (its dates are written in the regional
    // settings); it outlives the window.
    ResultsWindow(const tally::DirectoryResult& result, const platform::Services& services,
                  QWidget* parent = nullptr);
    ~ResultsWindow() override;

    // The list's layout, display units, graph range and colours; the printed report
    // draws with a copy of it.
    const ListLayout& Layout() const { return layout_; }
    // What the window was handed, for the work it starts (a print).
    const platform::Services& Services() const { return services_; }
    // The date line of the bottom panel, as it shows it.
    QString DateLine() const;
    // Batch runs: the window closes after its first paint.
    void SetCloseAfterFirstPaint(bool close) { closeAfterFirstPaint_ = close; }
    // The settings of the showing under way, or of the last one.
    const ShownResult& Shown() const { return shown_; }
    // The rows shown, in order, and the current one among them (results_window_keys.cpp).
    const ResultRows& Rows() const { return rows_; }
    std::int32_t CurrentRow() const { return currentRow_; }
    // Makes row current, scrolling the list when it is out of view.
    void SetCurrentRow(std::int32_t row);
    // The list's part of the window, above the panel and left of the scroll bar.
    QRect ListArea() const;
    // Where a row is drawn in the window; empty when it is out of view.
    QRect RowRect(std::int32_t row) const;
    // The current directory's path and figures to the clipboard; it in the file manager.
    void CopyCurrentRow(bool pathOnly);
    void OpenCurrentRowInFileManager();
    // The menu of the current directory at a point of the window.
    void ShowRowMenu(QPoint at);
    // The treemap beside the list, shown or hidden (Ctrl+T, and the row menu's "Show
    // Treemap"); the choice and the pane's share of the width are kept in the settings
    // (results_window_treemap.cpp).
    void ShowTreemap(bool shown);
    bool TreemapShown() const;

    // Set-up and modal show of the result with these settings; owner is reached until the
    // window has closed, when this returns.
    void DisplayResults(const ShownResult& shown, ResultsWindowOwner& owner);
    // The set-up part of DisplayResults, without the modal show.
    void PrepareResults(const ShownResult& shown, ResultsWindowOwner& owner);
    // The first row of the list at the top of the window, as it was last drawn.
    std::int32_t TopRow() const { return topRow_; }
    // A window manager maximises the window as it is shown; without one (a bare X server, a
    // kiosk session) nothing does, and the window takes the screen's free area itself, a
    // moment after it is shown. Public for the tests: the offscreen platform maximises
    // every window it is asked to, so only a call shows a display without a manager.
    void FillScreenUnlessMaximised();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The list has the focus: assistive technology hears the current row.
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // Repaints the whole list on the backing image, starting with row topRow.
    void PaintList(std::int32_t topRow);
    // Shows what was drawn on the backing image's canvas outside a paint event.
    void CanvasChanged();
    // The whole window is painted again from the list (FormPaint) at the next paint.
    void InvalidateList();

    void FormCreate();
    void FormResize();
    void FormPaint();
    void FormClose();
    void ScrollBar1Scroll(int position);
    void CloseButtonClick();
    void SaveButtonClick();
    void PrintButtonClick();
    void Panel1MouseMove();
    // Column dividers and the graph range (results_window_mouse.cpp).
    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void FormMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void FormDblClick();
    // Inverts the drag line at x over the window's height; twice restores the list.
    void DrawDragLine(std::int32_t x);
    // The Graph Values dialog; a new range recomputes the scale and repaints the list.
    void OpenGraphValues();
    // The "Largest Files" or "Owners" list of the result, in a dialog of its own.
    void OpenFactsList(FactsList list);
    // Ends a drag without dropping (the window closes, or a dialog takes the mouse).
    void CancelColumnDrag();

    // The list's keys, wherever the focus is in the window (the panel's buttons would take
    // the arrows for themselves); false for a key the list does not take.
    bool ListKey(const QKeyEvent& event);
    // Up, Down, Page Up/Down, Home and End move the current row; false for other keys.
    bool MoveCurrentRow(int key);
    // Ctrl+D chooses the next column divider, Left and Right move it, Enter drops it and
    // Escape leaves it; false for a key that is none of these at the time.
    bool MoveDividerByKey(const QKeyEvent& event);
    std::int32_t RowsInView() const;
    void AddRowActions();
    // A click on a row makes it current; the right button over the names and figures (the
    // graph's is Graph Values) opens its menu.
    void RowClicked(Qt::MouseButton button, QPoint at);
    void DrawCurrentRow(QPainter& painter) const;
    // The treemap pane: made, placed right of the scroll bar, given the result, following
    // the current row and making the row of the directory it chooses current.
    void BuildTreemap();
    int TreemapWidth() const;
    void PlaceTreemap();
    void ShowTreemapResult();
    void TreemapFollowsRow();
    void TreemapChose(std::int32_t record);
    // The row of record, or of its nearest listed ancestor when the list leaves it out.
    std::int32_t ListedRowOf(std::int32_t record) const;
    // The record the row's commands act on: the open row menu's; else, while the map has the
    // focus and has chosen a directory the list leaves out (the row is then its ancestor's),
    // that one; else the current row's.
    std::int32_t CurrentDirectory() const;
    void BuildControls();
    void NameControls();
    void SetMinimumWidth();
    void PlaceControls();
    void SetScrollRange();
    // After a resize: the list scrolled as near to top as keeps the current row in view.
    void KeepCurrentRowInView(std::int32_t top);
    std::int32_t ListRightEdge() const;
    void EnsureImageSize();
    bool ForTheList(const QMouseEvent* event) const;
    QString FormatDateLine() const;

    // Controls.
    QScrollBar* scrollBar_;
    QFrame* bottomPanel_;
    QLabel* dateLabel_;
    QLabel* legendLabel_;
    QPushButton* saveButton_;
    QPushButton* printButton_;
    QPushButton* closeButton_;
    platform::SaveDialog saveDialog_;

    const platform::Services services_;
    ListLayout layout_;
    std::int32_t lastScrollPos_ = 0;
    std::int32_t topRow_ = 0;
    bool commandPrintDone_ = false;
    bool closeAfterFirstPaint_ = false;
    // Column drag state: a divider is being dragged from dragStartX_, its line shown at
    // dragLastX_; lastMouseUpX_ is where any button was last released.
    bool dragging_ = false;
    std::int32_t dragStartX_ = 0;
    std::int32_t dragLastX_ = 0;
    std::int32_t lastMouseUpX_ = 0;

    ResultRows rows_;
    std::int32_t currentRow_ = 0;
    std::optional<std::int32_t> menuDirectory_;  // while the row menu is open, what it names
    int keyDivider_ = 0;                         // 1..5: the divider moved by keys; 0: none
    QAction* copyAction_;
    QAction* copyPathAction_;
    QAction* openAction_;
    QAction* graphValuesAction_;
    QAction* largestFilesAction_;
    QAction* ownersAction_;
    QAction* treemapAction_;
    TreemapPane* treemapPane_;
    double treemapShare_ = 0.45;    // of the window's width
    bool treemapChoosing_ = false;  // the pane chose the current row: it keeps its own tile

    ShownResult shown_;
    ResultsWindowOwner* owner_ = nullptr;  // while a showing is under way
    QImage image_;
    platform::GlyphWidths glyphWidths_;  // of every canvas_ made at a resize
    std::unique_ptr<platform::QtCanvas> canvas_;
    bool imageShown_ = false;  // the image holds what the next paint is to show
    bool painting_ = false;
    bool firstPaintDone_ = false;
    bool maximiseAsked_ = false;  // shown maximised: the screen is filled if nothing did
    int wheelRemainder_ = 0;
};

}  // namespace view
