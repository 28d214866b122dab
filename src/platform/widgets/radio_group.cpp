/*
 * Lays out radio buttons in a grid and keeps them in item order, so a button's place in buttons_
 * is its item index.
 */
#include "platform/widgets/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace platform {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent) {
    auto* group = new QButtonGroup(this);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setSpacing(2);
    // Rounds up: 5 items in 2 columns need 3 rows, so item 3 goes to row 0 of column 1. columns
    // must not be 0.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
        buttons_.push_back(button);
    }
    // buttonClicked comes from clicks, not from setChecked, so SetItemIndex stays silent.
    connect(group, &QButtonGroup::buttonClicked, this, [this] { emit Clicked(); });
}

int RadioGroup::ItemIndex() const {
    for (int i = 0; i < Count(); ++i)
        if (buttons_[i]->isChecked()) return i;
    return -1;
}

// An index outside the items clears the choice, not just -1.
void RadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) {
        buttons_[index]->setChecked(true);
        return;
    }
    const int old = ItemIndex();
    if (old < 0) return;
    // An exclusive group cannot be emptied by unchecking its checked button.
    auto* group = buttons_[old]->group();
    group->setExclusive(false);
    buttons_[old]->setChecked(false);
    group->setExclusive(true);
}

}  // namespace platform
