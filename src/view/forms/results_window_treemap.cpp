/*
 * Keeps the treemap pane beside the list at a stored share of the window width, and keeps both on
 * the same current directory. A choice in the map selects a row through TreemapChose, and a row
 * change reaches the map through TreemapFollowsRow; treemapChoosing_ keeps the first from coming
 * back as the second. The pane only borrows the result, so it has to forget the old one before it
 * is given another.
 */
#include <QAction>
#include <QFrame>
#include <algorithm>

#include "platform/program_settings.h"
#include "view/forms/results_window.h"
#include "view/forms/treemap_pane.h"

// The treemap beside the list: shown or hidden, placed, and sharing the current row.

namespace view {

namespace {

constexpr const char* kShownKey = "treemap/shown";
constexpr const char* kShareKey = "treemap/share";

}  // namespace

void ResultsWindow::BuildTreemap() {
    treemapPane_ = new TreemapPane(this);
    treemapPane_->setObjectName(QStringLiteral("treemapPane"));
    treemapPane_->hide();
    // A stored share outside the range is pulled in, so 0.95 becomes 0.85 and neither list nor map
    // can lose all its width.
    treemapShare_ =
        std::clamp(platform::ProgramSettings().value(kShareKey, 0.45).toDouble(), 0.15, 0.85);
    connect(treemapPane_, &TreemapPane::CurrentChosen, this,
            [this](std::int32_t record) { TreemapChose(record); });
    connect(treemapPane_, &TreemapPane::MenuAsked, this,
            [this](QPoint at) { ShowRowMenu(treemapPane_->mapTo(this, at)); });
    // The pane's left edge dragged: its share of the width, kept once dropped.
    connect(treemapPane_, &TreemapPane::EdgeDragged, this, [this](int x) {
        if (width() <= 0) return;
        // With a window 1000 wide and the edge dragged to 600 inside it, the map gets 1 - 0.6 =
        // 0.4 of the width.
        const double share = 1.0 - static_cast<double>(mapFromGlobal(QPoint(x, 0)).x()) / width();
        treemapShare_ = std::clamp(share, 0.15, 0.85);
        FormResize();
    });
    connect(treemapPane_, &TreemapPane::EdgeDropped, this,
            [this] { platform::ProgramSettings().setValue(kShareKey, treemapShare_); });
}

bool ResultsWindow::TreemapShown() const {
    // isHidden tells whether the pane itself was hidden; isVisible would also be false while the
    // window is not on screen yet.
    return !treemapPane_->isHidden();
}

int ResultsWindow::TreemapWidth() const {
    return TreemapShown() ? static_cast<int>(width() * treemapShare_) : 0;
}

void ResultsWindow::PlaceTreemap() {
    if (!TreemapShown()) return;
    treemapPane_->setGeometry(width() - TreemapWidth(), 0, TreemapWidth(), bottomPanel_->y());
}

void ResultsWindow::ShowTreemap(bool shown) {
    // The menu check and the setting are written before the early return, so they agree with the
    // pane even when it need not change.
    treemapAction_->setChecked(shown);
    platform::ProgramSettings().setValue(kShownKey, shown);
    if (shown == TreemapShown()) return;
    treemapPane_->setVisible(shown);
    PlaceControls();
    if (shown && owner_) {
        treemapPane_->Show(layout_.Result(), layout_.Units());
        TreemapFollowsRow();
        treemapPane_->setFocus(Qt::OtherFocusReason);
    } else if (!shown) {
        treemapPane_->Forget();
        setFocus(Qt::OtherFocusReason);
    }
    FormResize();
}

void ResultsWindow::ShowTreemapResult() {
    treemapPane_->Forget();
    const bool shown = platform::ProgramSettings().value(kShownKey, false).toBool();
    if (shown != TreemapShown()) {
        // ShowTreemap fills the pane itself, hence the return: the result is not laid out twice.
        ShowTreemap(shown);
        return;
    }
    if (shown) treemapPane_->Show(layout_.Result(), layout_.Units());
}

void ResultsWindow::TreemapFollowsRow() {
    if (!TreemapShown() || treemapChoosing_ || rows_.Count() == 0) return;
    treemapPane_->SetCurrent(rows_.Index(currentRow_));
}

std::int32_t ResultsWindow::ListedRowOf(std::int32_t record) const {
    const tally::DirectoryResult& r = layout_.Result();
    // Tries the record first and then each ancestor, scanning all rows every time; -1 means that
    // not even the start directory is listed.
    for (std::int32_t i = record; i >= 0; i = r.Record(i).Parent) {
        for (std::int32_t row = 0; row < rows_.Count(); ++row)
            if (rows_.Index(row) == i) return row;
    }
    return -1;
}

// The row of the directory chosen (below the listing threshold: its nearest listed
// ancestor's), while the map keeps the directory itself current.
void ResultsWindow::TreemapChose(std::int32_t record) {
    const std::int32_t row = ListedRowOf(record);
    if (row < 0) return;
    // SetCurrentRow may lead to TreemapFollowsRow, which would move the map from the chosen
    // directory to its listed ancestor.
    treemapChoosing_ = true;
    SetCurrentRow(row);
    treemapChoosing_ = false;
}

std::int32_t ResultsWindow::CurrentDirectory() const {
    if (menuDirectory_) return *menuDirectory_;
    const std::int32_t listed = rows_.Index(currentRow_);
    if (!TreemapShown() || !treemapPane_->hasFocus()) return listed;
    const std::int32_t mapped = treemapPane_->Current();
    // The map's directory counts only while it belongs to the current row; otherwise the row's own
    // directory is the answer.
    return mapped != listed && ListedRowOf(mapped) == currentRow_ ? mapped : listed;
}

}  // namespace view
