/*
 * Presents the treemap pane to assistive technology as a container with one child, the current
 * tile. The child has no widget behind it and asks the pane for its name, description and box
 * whenever it is read, so no text is stored here. When another tile becomes current,
 * CurrentTileChanged sends events for that same child instead of creating a new one.
 */
#include "view/forms/treemap_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "view/forms/treemap_pane.h"

namespace view {

namespace {

// The current tile, a child of the pane's interface without an object of its own.
class TileItem final : public QAccessibleInterface {
public:
    explicit TileItem(TreemapPane* pane) : pane_(pane) {}

    // The QPointer turns null when the pane is destroyed, so an interface still held by a client
    // reports itself invalid and the getters below return empty values.
    bool isValid() const override { return pane_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return pane_ ? pane_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(pane_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!pane_) return {};
        if (t == QAccessible::Name) return pane_->CurrentName();
        if (t == QAccessible::Description) return pane_->CurrentDescription();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!pane_) return {};
        const QRect box = pane_->CurrentBox();
        // Accessibility rectangles are in screen coordinates, while CurrentBox is relative to the
        // pane.
        return QRect(pane_->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = s.selectable = s.focusable = s.selected = true;
        s.focused = pane_ && pane_->hasFocus();
        return s;
    }

private:
    QPointer<TreemapPane> pane_;
};

// The pane as a tree (named "Treemap", its keys as the description) holding the tile.
class PaneAccessible final : public QAccessibleWidget {
public:
    explicit PaneAccessible(TreemapPane* pane)
        : QAccessibleWidget(pane, QAccessible::List), tile_(new TileItem(pane)) {
        // Without a QObject the tile cannot be found through one, so it is registered by hand. The
        // registry then owns it, and the destructor must release it by its id, not with delete.
        tileId_ = QAccessible::registerAccessibleInterface(tile_);
    }
    ~PaneAccessible() override { QAccessible::deleteAccessibleInterface(tileId_); }

    TileItem* Tile() const { return tile_; }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? tile_ : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == tile_ ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Both the point and the tile's rectangle are in screen coordinates, so they compare
        // directly.
        return tile_->rect().contains(x, y) ? tile_ : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return widget()->hasFocus() ? tile_ : nullptr;
    }

private:
    TileItem* tile_;
    QAccessible::Id tileId_ = 0;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Qt passes the class name with its namespace, and the cast below rests on this match. Null
    // for other classes leaves them to other factories.
    if (className == QLatin1String("view::TreemapPane"))
        return new PaneAccessible(static_cast<TreemapPane*>(object));
    return nullptr;
}

}  // namespace

void InstallTreemapAccessibility() {
    // Each pane's constructor calls this; the static initialiser runs once, so the factory is
    // installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

void CurrentTileChanged(TreemapPane& pane) {
    // Without a listening client, no interface is created and no text is built.
    if (!QAccessible::isActive()) return;
    auto* shown = dynamic_cast<PaneAccessible*>(QAccessible::queryAccessibleInterface(&pane));
    if (!shown) return;
    QAccessibleEvent named(shown->Tile(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent described(shown->Tile(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    // A focus event from a pane without the focus would draw a screen reader away from the control
    // in use, such as the list.
    if (pane.hasFocus()) {
        QAccessibleEvent focus(shown->Tile(), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace view
