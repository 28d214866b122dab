// Column dividers of the results list: grab zones and the sizing cursor, drops and their
// limits, the inverted drag line, and the mouse of the results window opening Graph Values.
#include "view/column_drag.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <vector>

#include "../testing/find_child.h"
#include "../testing/recording_owner.h"
#include "../testing/window_events.h"
#include "platform/drawing/qt_canvas.h"
#include "platform/screen_cursor.h"
#include "platform/widgets/system_font.h"
#include "result_fixture.h"
#include "results_window_controls.h"
#include "test_regional.h"
#include "view/forms/graph_values_dialog.h"
#include "view/forms/results_window.h"
#include "view/range_value.h"

namespace {

using platform::CursorKind;
using tally::SizeValue;
using view::ColumnPositions;

// Checks the divider rules first through direct calls of DropColumn, DividerAt and DrawDragLine,
// then through mouse events sent to a live results window. The ViewMouse fixture builds that
// window, and its helpers send events, take pictures and answer a modal dialog. The window tests
// usually read the column positions first, send their events, and then compare layout, cursor,
// mouse grabber or pixels. A press or release leaves state in the window that later events depend
// on, so the order of the calls is part of what is tested.
TEST(DropColumn, TheDividerLandsWhereDroppedWithThoseRightOfItUnlessTooClose) {
    const ColumnPositions col{0, 100, 150, 200, 260, 330};
    const int avg = 7;
    // A grab counts from two pixels left of a divider to one right of it, and the divider lands on
    // x itself, without a correction for the grab offset. Grabbed at 148 and dropped at 180,
    // Col[2] becomes 180, so those right of it shift by 180 - 150 = 30, not 32. The drop must
    // leave at least avg pixels to the divider on the left: for Col[3], 157 - 150 = 7 is accepted
    // and 156 - 150 = 6 is refused.
    const struct {
        const char* what;
        std::int32_t startX, x;
        bool dropped;
        ColumnPositions after;
    } cases[] = {
        {"Col[2] right by 30", 150, 180, true, {0, 100, 180, 230, 290, 360}},
        {"grabbed two left of Col[2]", 148, 180, true, {0, 100, 180, 230, 290, 360}},
        {"grabbed one right of Col[2]", 151, 120, true, {0, 100, 120, 170, 230, 300}},
        {"grabbed three left: no divider", 147, 180, false, col},
        {"Col[5] far past any edge", 330, 5000, true, {0, 100, 150, 200, 260, 5000}},
        {"Col[1] below one character", 100, avg - 1, false, col},
        {"Col[1] at one character", 100, avg, true, {0, avg, 57, 107, 167, 237}},
        {"Col[3] closer than a character to Col[2]", 200, 156, false, col},
        {"Col[3] one character right of Col[2]", 200, 157, true, {0, 100, 150, 157, 217, 287}},
        {"Col[3] dragged left over Col[2]", 200, 90, false, col},
    };
    // DropColumn changes the positions in place, so each case gets a fresh copy. A refused drop
    // must leave the copy untouched, which is why those cases expect col itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ColumnPositions moved = col;
        EXPECT_EQ(view::DropColumn(moved, c.startX, c.x, avg), c.dropped);
        EXPECT_EQ(moved, c.after);
    }
}

TEST(DropColumn, OverlappingZonesGrabTheFirstDivider) {
    ColumnPositions col{0, 100, 101, 200, 260, 330};
    // The zones here are 98 to 101 and 99 to 102. Position 100 lies in both and goes to the lower
    // index, while 102 lies only in the second.
    EXPECT_EQ(view::DividerAt(col, 100), 1);
    EXPECT_EQ(view::DividerAt(col, 102), 2);
    ASSERT_TRUE(view::DropColumn(col, 100, 120, 7));
    // The neighbour keeps its one-pixel gap, moving from 101 to 121. The minimum width is only
    // demanded between the dropped divider and the one on its left.
    EXPECT_EQ(col, (ColumnPositions{0, 120, 121, 220, 280, 350}));
}

TEST(DrawDragLine, InvertsOneColumnOfPixelsAndTwiceRestoresThem) {
    QImage image(40, 30, QImage::Format_RGB32);
    // With x up to 39 and y up to 29 the red and green values end at 234 and 232, so neither
    // overflows and no two pixels are alike.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 6, y * 8, 200));
    const QImage before = image.copy();
    {
        platform::QtCanvas canvas(&image);
        view::DrawDragLine(canvas, 17, 20);
        // The drawing mode and pen must be back to normal after the call, or the next thing
        // painted on this canvas would be inverted too.
        EXPECT_EQ(canvas.GetROP2(), platform::R2_COPYPEN);
        EXPECT_EQ(canvas.PenColor(), QColor(Qt::black));
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb was = before.pixel(x, y);
            // The length is exclusive: 20 covers rows 0 to 19.
            const bool onLine = x == 17 && y < 20;
            // RGB32 carries no alpha, and ~ flips the top byte as well, so that byte is masked off
            // on both sides. At (17, 0) the colour 102, 0, 200 has to become 153, 255, 55.
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, (onLine ? ~was : was) & 0xFFFFFF)
                << x << "," << y;
        }
    }
    {
        platform::QtCanvas canvas(&image);
        // Inverting a second time brings the old bits back, so a line can be erased by drawing it
        // again, with nothing saved from below it.
        view::DrawDragLine(canvas, 17, 20);
    }
    EXPECT_EQ(image, before);
}

// The results window showing 40 directories, with a few rows more than fit.
class ViewMouse : public ::testing::Test {
protected:
    ViewMouse() {
        view_test::Dir root{"", 1, 1000, {}};
        for (int i = 0; i < 40; ++i)
            root.Children.push_back(
                view_test::Dir{"dir" + std::to_string(i), 1, 5000.0L * (i + 1), {}});
        view_test::BuildResult(result, root);
        form.PrepareResults(shown, owner);
        // A maximized state would override the size set next, and the tests need a fixed window in
        // which the rows do not all fit.
        form.setWindowState(Qt::WindowNoState);
        form.resize(700, 500);
        form.show();
        // Handles the events that showing the window has queued, so that the tests read a settled
        // layout.
        QCoreApplication::processEvents();
    }

    // Sends straight to the window whichever child lies at the point. That is also how events
    // arrive while the window has grabbed the mouse.
    void Mouse(QEvent::Type type, Qt::MouseButton button, int x, int y = 100) {
        // Qt reports the buttons still down after the event, so a release leaves its own button
        // out while a press or a drag move includes it.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(x, y), form.mapToGlobal(QPointF(x, y)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &event);
    }
    void Drag(int from, int to) {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, from);
        Mouse(QEvent::MouseMove, Qt::LeftButton, (from + to) / 2);
        Mouse(QEvent::MouseMove, Qt::LeftButton, to);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, to);
    }
    // The event delivered to the bottom panel's control at (x, y) of the window.
    void MouseOnPanel(QEvent::Type type, Qt::MouseButton button, int x, int y) {
        // childAt finds the innermost widget at the point, which expects positions in its own
        // coordinates. An ignored mouse event climbs from there to the parents, so it could still
        // reach the window.
        QWidget* child = form.childAt(x, y);
        ASSERT_NE(child, nullptr);
        const QPointF local = child->mapFrom(&form, QPointF(x, y));
        QMouseEvent event(type, local, child->mapToGlobal(local), button, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(child, &event);
    }
    // The window as shown; the column of pixels at x above the bottom panel.
    QImage Shown() { return form.grab().toImage(); }
    std::vector<QRgb> Column(const QImage& image, int x) const {
        std::vector<QRgb> column;
        // The bottom panel is a child painted over the window, so the rows from its top downwards
        // are left out of the comparison.
        for (int y = 0; y < controls.bottomPanel->y(); ++y)
            column.push_back(image.pixel(x, y) & 0xFFFFFF);
        return column;
    }
    static std::vector<QRgb> Inverted(std::vector<QRgb> column) {
        // Masked again because ~ sets the top byte that Column cleared.
        for (QRgb& pixel : column) pixel = ~pixel & 0xFFFFFF;
        return column;
    }
    // Runs action; answer handles a Graph Values dialog opened meanwhile (it must close it).
    // True when one opened.
    bool OpensGraphValues(
        const std::function<void()>& action,
        const std::function<void(view::GraphValuesDialog&)>& answer =
            [](view::GraphValuesDialog& d) { d.reject(); }) {
        bool opened = false;
        // The timer is started before the action because a modal dialog runs its own event loop
        // and blocks the action until it closes. The timer fires inside that loop and finds the
        // dialog as the active modal widget.
        QTimer::singleShot(0, [&] {
            if (auto* dialog =
                    qobject_cast<view::GraphValuesDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                answer(*dialog);
            }
        });
        action();
        // When no dialog opened, the timer is still waiting. It has to run now, while the locals
        // it captured by reference exist, and it then finds no dialog and leaves opened false.
        QCoreApplication::processEvents();
        return opened;
    }

    // The order of the members matters: shown and form are built from regional, form also from
    // result, and controls from form. As destruction runs backwards, the window goes before the
    // result, the services and the owner it was given.
    view_test::TestRegional regional{",", "."};
    tally::DirectoryResult result;
    const view::ShownResult shown{.Units = view::UnitsFromGroups(0, 0, regional.Separators()),
                                  .Colors = {},
                                  .DirFont = platform::SystemFont("Arial", 13)};
    testing_support::RecordingOwner owner;
    view::ResultsWindow form{result, regional.Services()};
    const view_test::ResultsWindowControls controls{form};
};

TEST_F(ViewMouse, SizingCursorInTheFourPixelsOfEachDivider) {
    const ColumnPositions col = form.Layout().Geometry().Col;
    ASSERT_TRUE(form.Layout().Geometry().GraphVisible);
    for (int i = 1; i <= 5; ++i) {
        // More than four pixels between neighbours keep the probes at -3 and +2 out of the next
        // zone: Col[i] + 2 must stay below Col[i+1] - 2, and Col[i] - 3 above Col[i-1] + 1.
        ASSERT_GT(col[i] - col[i - 1], 4);
        for (int offset : {-3, -2, 0, 1, 2}) {
            SCOPED_TRACE("Col[" + std::to_string(i) + "] " + std::to_string(offset));
            Mouse(QEvent::MouseMove, Qt::NoButton, col[i] + offset);
            const bool near = offset >= -2 && offset <= 1;
            EXPECT_EQ(regional.Desktop().Cursor(),
                      near ? CursorKind::SizeHorizontal : CursorKind::Default);
        }
    }
    // Starts from a divider so that the sizing cursor is on when the mouse leaves. Otherwise the
    // default cursor would prove nothing.
    Mouse(QEvent::MouseMove, Qt::NoButton, col[3]);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&form, &leave);
    EXPECT_EQ(regional.Desktop().Cursor(), CursorKind::Default);
}

TEST_F(ViewMouse, DraggingADividerMovesItAndThoseRightOfIt) {
    const ColumnPositions col = form.Layout().Geometry().Col;
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, col[2]);
    // With the mouse grabbed, the window gets the moves and the release even when they happen
    // outside it or over a child.
    EXPECT_EQ(QWidget::mouseGrabber(), &form);
    const QImage lineAtStart = Shown();
    Mouse(QEvent::MouseMove, Qt::LeftButton, col[2] + 30);
    // The drag line follows the mouse, a repaint keeps it, and nothing moves before the drop.
    const QImage lineMoved = Shown();
    // The line stood at col[2] in the first picture and is gone from there in the second, while 30
    // pixels to the right it is the other way round. Each of the two columns is therefore the
    // inverse of its earlier self.
    EXPECT_EQ(Column(lineMoved, col[2]), Inverted(Column(lineAtStart, col[2])));
    EXPECT_EQ(Column(lineMoved, col[2] + 30), Inverted(Column(lineAtStart, col[2] + 30)));
    testing_support::ResizeTo(form, form.width(), form.height());  // lays out and repaints
    // A repaint wipes an inverted line, so it must be drawn again exactly once. A second inversion
    // would make it vanish.
    EXPECT_EQ(Shown(), lineMoved);
    EXPECT_EQ(form.Layout().Geometry().Col, col);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, col[2] + 30);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(form.Layout().Geometry().Col[1], col[1]);
    for (int j = 2; j <= 5; ++j) EXPECT_EQ(form.Layout().Geometry().Col[j], col[j] + 30) << j;
    // With a range starting at 0, the zero position is the first pixel right of the graph's left
    // edge and has to follow the moved divider.
    EXPECT_EQ(form.Layout().Geometry().ZeroX, form.Layout().Geometry().Col[5] + 1);
}

TEST_F(ViewMouse, PressesOffADividerAndOtherButtonsStartNoDrag) {
    const ColumnPositions col = form.Layout().Geometry().Col;
    // Three pixels left is the first position outside the zone. Had a drag started, the release
    // would have moved Col[2] by 40.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, col[2] - 3);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, col[2] + 40);
    Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, col[2]);
    Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, col[2] + 40);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(form.Layout().Geometry().Col, col);
    // Closer than a character to the left edge.
    Drag(col[1], form.Layout().Geometry().AvgCharWidth - 1);
    EXPECT_EQ(form.Layout().Geometry().Col, col);
}

TEST_F(ViewMouse, TheGraphHidesWhileItsLeftEdgeIsPastTheRightEdge) {
    const std::int32_t graphLeft = form.Layout().GraphLeft();
    const std::int32_t rightEdge = form.Layout().Geometry().RightEdge;
    Drag(graphLeft, rightEdge + 1);
    // The drop itself is accepted, since nothing limits a divider on the right. Only the graph is
    // hidden.
    EXPECT_FALSE(form.Layout().Geometry().GraphVisible);
    // One pixel past the edge, under the scroll bar, its zone still reaches the list.
    Drag(rightEdge, graphLeft);
    EXPECT_TRUE(form.Layout().Geometry().GraphVisible);
    EXPECT_EQ(form.Layout().GraphLeft(), graphLeft);
}

TEST_F(ViewMouse, RightReleaseInTheGraphOpensGraphValuesAndANewRangeRedrawsAtTheScrollPosition) {
    ASSERT_FALSE(controls.scrollBar->isHidden());
    controls.scrollBar->setValue(3);
    // The left edge belongs to the divider, not to the graph: a release on it opens nothing, one
    // pixel further right does. The y of 9999 shows that the height plays no part.
    const std::int32_t graphLeft = form.Layout().GraphLeft();
    EXPECT_FALSE(
        OpensGraphValues([&] { Mouse(QEvent::MouseButtonRelease, Qt::RightButton, graphLeft); }));
    const SizeValue step = form.Layout().Geometry().ScaleStep;
    const QImage before = Shown();
    QString shownMin, shownMax;
    EXPECT_TRUE(OpensGraphValues(
        [&] { Mouse(QEvent::MouseButtonRelease, Qt::RightButton, graphLeft + 1, 9999); },
        [&](view::GraphValuesDialog& d) {
            auto* minimum = testing_support::Child<QLineEdit>(d, "minimumEdit");
            auto* maximum = testing_support::Child<QLineEdit>(d, "maximumEdit");
            shownMin = minimum->text();
            shownMax = maximum->text();
            minimum->setText("-1M");
            maximum->setText("1M");
            testing_support::Child<QPushButton>(d, "okButton")->click();
        }));
    EXPECT_EQ(shownMin, "0");
    EXPECT_EQ(shownMax, view::FormatRangeValue(result.Header().GraphMax, regional.Settings()));
    // The M typed into the dialog stands for 1024 x 1024 = 1048576 bytes.
    EXPECT_EQ(form.Layout().RangeMin(), SizeValue::Narrow(-1048576));
    EXPECT_EQ(form.Layout().RangeMax(), SizeValue::Narrow(1048576));
    EXPECT_NE(form.Layout().Geometry().ScaleStep, step);
    EXPECT_GT(form.Layout().Geometry().ZeroX, graphLeft + 1);  // zero moved into the middle
    EXPECT_NE(Shown(), before) << "drawn again";
    EXPECT_EQ(form.TopRow(), 3) << "from the scroll position";
    EXPECT_EQ(controls.scrollBar->value(), 3);
    // The main window's range stays for "Revert to Original".
    EXPECT_EQ(result.Header().GraphMin, SizeValue());
}

TEST_F(ViewMouse, CancelledGraphValuesChangesNothing) {
    const SizeValue min = form.Layout().RangeMin(), max = form.Layout().RangeMax();
    EXPECT_TRUE(OpensGraphValues(
        [&] {
            // The right edge itself still counts as part of the graph.
            Mouse(QEvent::MouseButtonRelease, Qt::RightButton, form.Layout().Geometry().RightEdge);
        },
        [](view::GraphValuesDialog& d) {
            // A changed text makes the test meaningful, as cancelling must drop the 7G.
            testing_support::Child<QLineEdit>(d, "maximumEdit")->setText("7G");
            testing_support::Child<QPushButton>(d, "cancelButton")->click();
        }));
    EXPECT_EQ(form.Layout().RangeMin(), min);
    EXPECT_EQ(form.Layout().RangeMax(), max);
}

TEST_F(ViewMouse, DoubleClickOpensGraphValuesAfterAReleaseInTheGraph) {
    const std::int32_t graphLeft = form.Layout().GraphLeft();
    // What counts is where the button was last released before the double click, not where the
    // double click lands. Both double clicks are at graphLeft + 1, and only the one that follows a
    // release in the graph opens the dialog.
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, graphLeft);
    EXPECT_FALSE(OpensGraphValues(
        [&] { Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, graphLeft + 1); }));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, graphLeft + 1);
    EXPECT_TRUE(OpensGraphValues(
        [&] { Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, graphLeft + 1); }));
}

TEST_F(ViewMouse, ARightReleaseDuringADragEndsItWithoutADrop) {
    const ColumnPositions col = form.Layout().Geometry().Col;
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, col[5]);
    Mouse(QEvent::MouseMove, Qt::LeftButton, col[5] + 50);
    EXPECT_TRUE(
        OpensGraphValues([&] { Mouse(QEvent::MouseButtonRelease, Qt::RightButton, col[5] + 50); }));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The drag is over by now, so this late release must not drop the divider 50 pixels further
    // right.
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, col[5] + 50);
    EXPECT_EQ(form.Layout().Geometry().Col, col);
}

TEST_F(ViewMouse, ThePanelKeepsItsMouseEventsButADragCarriesOnOverIt) {
    const ColumnPositions col = form.Layout().Geometry().Col;
    const int panelY = controls.legendLabel->mapTo(&form, QPoint(0, 2)).y();
    Mouse(QEvent::MouseMove, Qt::NoButton, col[3]);
    ASSERT_EQ(regional.Desktop().Cursor(), CursorKind::SizeHorizontal);
    // The same x that gave the sizing cursor over the list gives the default one over the panel.
    MouseOnPanel(QEvent::MouseMove, Qt::NoButton, col[3], panelY);
    EXPECT_EQ(regional.Desktop().Cursor(), CursorKind::Default);
    MouseOnPanel(QEvent::MouseButtonPress, Qt::LeftButton, col[3], panelY);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    const int onLabel = controls.legendLabel->mapTo(&form, QPoint(2, 2)).x();
    ASSERT_GT(onLabel, form.Layout().GraphLeft());
    // Meets the condition for a double click with a release inside the graph. If the panel let the
    // next double click through, the dialog would open and the test would fail.
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, onLabel);
    EXPECT_FALSE(OpensGraphValues([&] {
        MouseOnPanel(QEvent::MouseButtonRelease, Qt::RightButton, onLabel, panelY);
        MouseOnPanel(QEvent::MouseButtonDblClick, Qt::LeftButton, onLabel, panelY);
    }));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, col[3]);
    // The grab is imitated by sending the events to the window itself at the panel's height. The
    // drop must count there as it does over the list.
    Mouse(QEvent::MouseMove, Qt::LeftButton, col[3] + 20, panelY);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, col[3] + 20, panelY);
    EXPECT_EQ(form.Layout().Geometry().Col[3], col[3] + 20);
}

TEST_F(ViewMouse, ClosingDuringADragReleasesTheMouse) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, form.Layout().Geometry().Col[4]);
    ASSERT_EQ(QWidget::mouseGrabber(), &form);
    controls.closeButton->click();
    // A grab left behind would keep sending the application's mouse events to a closed window.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
