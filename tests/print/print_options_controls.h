/*
 * Finds the widgets of a dialog once, by object name, and keeps them as typed pointers for the
 * tests. The lookups are default member initialisers, so they run after the ControlsOf base has
 * been given the dialog. The dialog owns the widgets, so the pointers must not be used after it is
 * gone.
 */
#pragma once
// The controls of a Printer Options dialog, found by name as a user finds them by sight.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../testing/find_child.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/radio_group.h"

namespace print_testing {

struct PrintOptionsControls : testing_support::ControlsOf {
    explicit PrintOptionsControls(const QWidget& shown) : ControlsOf(shown) {}

    // Each string has to match the object name set in the dialog.
    QLineEdit* titleEdit = Find<QLineEdit>("titleEdit");
    platform::RadioGroup* orientationGroup = Find<platform::RadioGroup>("orientationGroup");
    platform::RadioGroup* pageRangeGroup = Find<platform::RadioGroup>("pageRangeGroup");
    QLineEdit* pageStartEdit = Find<QLineEdit>("pageStartEdit");
    QLineEdit* pageEndEdit = Find<QLineEdit>("pageEndEdit");
    platform::ColorEdit* dirColorEdit = Find<platform::ColorEdit>("dirColorEdit");
    platform::ColorEdit* subDirColorEdit = Find<platform::ColorEdit>("subDirColorEdit");
    QLabel* fontLabel = Find<QLabel>("fontLabel");
    QPushButton* changeFontButton = Find<QPushButton>("changeFontButton");
    QPushButton* setupButton = Find<QPushButton>("setupButton");
    QPushButton* printButton = Find<QPushButton>("printButton");
    QPushButton* cancelButton = Find<QPushButton>("cancelButton");
};

}  // namespace print_testing
