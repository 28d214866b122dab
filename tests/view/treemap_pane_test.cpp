// The treemap beside the results list: shown and hidden by its key, sharing the current
// row with the list both ways, zoomed by Enter and Backspace, its tile's row menu, and the
// current tile as assistive technology reads it.
#include "view/forms/treemap_pane.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "../testing/recording_owner.h"
#include "../testing/table_builder.h"
#include "../testing/test_services.h"
#include "result_fixture.h"
#include "view/forms/results_window.h"

namespace {

using view_test::Dir;

void Press(QWidget& to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&to, &event);
}

// The title of the row menu that the menu key opens on widget, read while it is open.
QString RowMenuTitle(QWidget& widget) {
    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            title = menu->title();
            menu->close();
        }
    });
    Press(widget, Qt::Key_Menu);
    return title;
}

std::int32_t RecordNamed(const tally::DirectoryResult& r, std::string_view name) {
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i)
        if (r.Record(i).Name.View() == name) return i;
    return -1;
}

class TreemapPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_test::BuildResult(result,
                               {"",
                                0,
                                100,
                                {{"usr", 2, 600, {{"lib", 3, 19000, {}}, {"share", 1, 6000, {}}}},
                                 {"var", 0, 0, {{"log", 2, 12000, {}}, {"cache", 4, 4000, {}}}}}});
        form.resize(1000, 600);
        view::ShownResult shown;
        shown.Units = view::UnitsFromGroups(0, 0, {".", ","});
        form.PrepareResults(shown, owner);
        form.show();
        form.ShowTreemap(false);
        fullWidth = form.ListArea().width();
        form.ShowTreemap(true);
        pane = form.findChild<view::TreemapPane*>(QStringLiteral("treemapPane"));
        ASSERT_TRUE(pane);
    }
    void TearDown() override { form.ShowTreemap(false); }

    std::int32_t ListRecord() const { return form.Rows().Index(form.CurrentRow()); }

    testing_support::TestServices services;
    tally::DirectoryResult result;
    view::ResultsWindow form{result, services.Get()};
    testing_support::RecordingOwner owner;
    view::TreemapPane* pane = nullptr;
    int fullWidth = 0;
};

void Mouse(QWidget& to, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, to.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&to, &event);
}

// The pane's left edge dragged with the mouse: the list gives way, and the width is kept.
TEST_F(TreemapPaneTest, ItsLeftEdgeIsDraggedWider) {
    const int before = pane->width();
    const int left = pane->x();
    Mouse(*pane, QEvent::MouseButtonPress, {2, 50}, Qt::LeftButton);
    Mouse(*pane, QEvent::MouseMove, {-100, 50}, Qt::LeftButton);
    Mouse(*pane, QEvent::MouseButtonRelease, {-100, 50}, Qt::NoButton);
    EXPECT_NEAR(pane->width(), before + 100, 3);
    EXPECT_LE(form.ListArea().right(), pane->x());
    EXPECT_EQ(pane->Map().Tiles()[0].Box.Right, pane->width());
    form.ShowTreemap(false);
    form.ShowTreemap(true);
    EXPECT_NEAR(pane->width(), before + 100, 3);  // kept
    // Back where it was, for the other tests.
    Mouse(*pane, QEvent::MouseButtonPress, {2, 50}, Qt::LeftButton);
    Mouse(*pane, QEvent::MouseMove, {static_cast<qreal>(left - pane->x()), 50}, Qt::LeftButton);
    Mouse(*pane, QEvent::MouseButtonRelease, {2, 50}, Qt::NoButton);
    EXPECT_NEAR(pane->width(), before, 3);
}

TEST_F(TreemapPaneTest, ShownBesideTheListByItsKeyAndHiddenAgain) {
    EXPECT_TRUE(pane->isVisible());
    EXPECT_LE(form.ListArea().right(), pane->x());
    EXPECT_LT(form.ListArea().width(), fullWidth);
    ASSERT_FALSE(pane->Map().Tiles().empty());
    EXPECT_EQ(pane->Map().Tiles()[0].Box.Right, pane->width());
    Press(form, Qt::Key_T, Qt::ControlModifier);  // the shortcut, as a user presses it
    QAction* toggle = nullptr;
    for (QAction* a : form.actions())
        if (a->text() == QStringLiteral("Show &Treemap")) toggle = a;
    ASSERT_TRUE(toggle);
    toggle->trigger();
    EXPECT_FALSE(pane->isVisible());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(form.ListArea().width(), fullWidth);  // the list as it was without the map
    toggle->trigger();
    EXPECT_TRUE(pane->isVisible());
}

// Arrows in the map make the list's row current and the list's keys move the map's tile;
// a directory the list leaves out makes its listed parent's row current.
TEST_F(TreemapPaneTest, ShareTheCurrentRowBothWays) {
    const std::int32_t usr = RecordNamed(result, "usr");
    const std::int32_t var = RecordNamed(result, "var");
    const std::int32_t lib = RecordNamed(result, "lib");
    EXPECT_EQ(pane->Current(), 0);
    Press(*pane, Qt::Key_Down);  // the largest subdirectory
    EXPECT_EQ(pane->Current(), usr);
    EXPECT_EQ(ListRecord(), usr);
    Press(*pane, Qt::Key_Right);
    EXPECT_EQ(pane->Current(), var);
    EXPECT_EQ(ListRecord(), var);
    Press(*pane, Qt::Key_Left);
    Press(*pane, Qt::Key_Down);
    EXPECT_EQ(pane->Current(), lib);
    EXPECT_EQ(ListRecord(), lib);
    Press(*pane, Qt::Key_Up);
    Press(*pane, Qt::Key_Up);
    EXPECT_EQ(pane->Current(), 0);

    form.SetCurrentRow(3);
    EXPECT_EQ(pane->Current(), form.Rows().Index(3));

    // A click on a tile.
    const auto& tiles = pane->Map().Tiles();
    const std::int32_t log = RecordNamed(result, "log");
    const view::TreemapRect b = tiles[static_cast<std::size_t>(pane->Map().TileOf(log))].Box;
    const QPointF middle((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    QMouseEvent click(QEvent::MouseButtonPress, middle, pane->mapToGlobal(middle), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pane, &click);
    EXPECT_EQ(pane->Current(), log);
    EXPECT_EQ(ListRecord(), log);
}

TEST_F(TreemapPaneTest, EnterZoomsInBackspaceOutAndTheMenuIsTheTilesRow) {
    const std::int32_t var = RecordNamed(result, "var");
    Press(*pane, Qt::Key_Down);
    Press(*pane, Qt::Key_Right);
    ASSERT_EQ(pane->Current(), var);
    Press(*pane, Qt::Key_Return);
    EXPECT_EQ(pane->ZoomRoot(), var);
    EXPECT_EQ(pane->Map().Tiles()[0].Record, var);
    EXPECT_EQ(pane->Map().Tiles()[0].Box.Bottom, pane->height());
    EXPECT_EQ(RowMenuTitle(*pane), QStringLiteral("/data/var/"));
    // The list going outside the zoomed map zooms out as far as it takes.
    form.SetCurrentRow(1);
    EXPECT_EQ(pane->ZoomRoot(), 0);
    Press(*pane, Qt::Key_Right);
    Press(*pane, Qt::Key_Return);
    Press(*pane, Qt::Key_Backspace);
    EXPECT_EQ(pane->ZoomRoot(), 0);
}

void Trigger(QWidget& window, const QString& text) {
    for (QAction* action : window.actions())
        if (action->text() == text) action->trigger();
}

// The row menu that the menu key opens on widget, its action of that text chosen.
void ChooseInRowMenu(QWidget& widget, const QString& text) {
    QTimer::singleShot(0, [text] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (action->text() == text) action->trigger();
            menu->close();
        }
    });
    Press(widget, Qt::Key_Menu);
}

// A directory the list leaves out (below the listing threshold) made current in the map:
// while the map has the focus, its row menu, Copy, Copy Path and Open in File Manager name
// that directory, not the listed parent whose row the list shows current; in the list they
// name the list's current row.
TEST_F(TreemapPaneTest, WhatTheMapHandsOutIsItsCurrentTilesEvenWhenTheListLeavesItOut) {
    testing_support::SetFilter(result, tally::SizeValue::Narrow(5000));
    tally::ResetTotals(result);
    tally::RollUp(result);
    view::ShownResult shown;
    shown.Units = view::UnitsFromGroups(0, 0, {".", ","});
    form.PrepareResults(shown, owner);
    QApplication::setActiveWindow(&form);
    pane->setFocus();  // where the keys below go, as a user's would
    const std::int32_t cache = RecordNamed(result, "cache");
    Press(*pane, Qt::Key_Down);   // usr
    Press(*pane, Qt::Key_Right);  // var
    Press(*pane, Qt::Key_Down);   // log
    Press(*pane, Qt::Key_Right);  // cache, 4,000 bytes: not listed
    ASSERT_EQ(pane->Current(), cache);
    EXPECT_EQ(ListRecord(), RecordNamed(result, "var"));
    const std::string path = "/data/var/cache/";
    const auto copied = [] { return QApplication::clipboard()->text().toStdString(); };
    Trigger(form, QStringLiteral("Copy &Path"));
    EXPECT_EQ(copied(), path);
    Trigger(form, QStringLiteral("&Copy"));
    EXPECT_EQ(copied(), path + "\t4\t4\t4,000\t4,000");
    const std::vector<QUrl>& opened = services.Desktop.Opened;
    Trigger(form, QStringLiteral("&Open in File Manager"));
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), path);
    EXPECT_EQ(RowMenuTitle(*pane).toStdString(), path);
    QApplication::clipboard()->clear();
    QApplication::setActiveWindow(&form);  // back from the menu, as the desktop does
    pane->setFocus();
    ChooseInRowMenu(*pane, QStringLiteral("Copy &Path"));
    EXPECT_EQ(copied(), path);
    // In the list, what it shows current: the listed parent's row.
    QApplication::setActiveWindow(&form);
    form.setFocus();
    Trigger(form, QStringLiteral("Copy &Path"));
    EXPECT_EQ(copied(), "/data/var/");
    EXPECT_EQ(RowMenuTitle(form).toStdString(), "/data/var/");
    // A row made current in the list is what they act on in the map too.
    QApplication::setActiveWindow(&form);
    pane->setFocus();
    form.SetCurrentRow(1);
    Trigger(form, QStringLiteral("Copy &Path"));
    EXPECT_EQ(copied(), form.Rows().Path(1));
}

TEST_F(TreemapPaneTest, TheCurrentTileIsWhatAssistiveTechnologyReads) {
    Press(*pane, Qt::Key_Down);
    Press(*pane, Qt::Key_Right);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(pane);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::List);
    EXPECT_TRUE(read->text(QAccessible::Description).contains(QStringLiteral("Enter zooms in")));
    ASSERT_EQ(read->childCount(), 1);
    QAccessibleInterface* tile = read->child(0);
    EXPECT_EQ(tile->role(), QAccessible::ListItem);
    EXPECT_EQ(tile->parent(), read);
    EXPECT_EQ(tile->text(QAccessible::Name).toStdString(), "var");
    // var holds 16,000 of the 41,700 bytes: 38.4%.
    EXPECT_EQ(tile->text(QAccessible::Description).toStdString(),
              "/data/var/, 16,000, 38.4% of /data/");
    EXPECT_TRUE(tile->state().selected);
    // Its box is the current tile's, where a screen magnifier follows it.
    const auto& box =
        pane->Map().Tiles()[static_cast<std::size_t>(pane->Map().TileOf(pane->Current()))].Box;
    EXPECT_EQ(tile->rect().topLeft(),
              pane->mapToGlobal(QPoint(static_cast<int>(box.Left), static_cast<int>(box.Top))));
}

}  // namespace
