#pragma once
// The controls of the results window, found by name as a user finds them by sight.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "../testing/find_child.h"

namespace view_test {

struct ResultsWindowControls : testing_support::ControlsOf {
    explicit ResultsWindowControls(const QWidget& shown) : ControlsOf(shown) {}

    QScrollBar* scrollBar = Find<QScrollBar>("scrollBar");
    QFrame* bottomPanel = Find<QFrame>("bottomPanel");
    QLabel* dateLabel = Find<QLabel>("dateLabel");
    QLabel* legendLabel = Find<QLabel>("legendLabel");
    QPushButton* saveButton = Find<QPushButton>("saveButton");
    QPushButton* printButton = Find<QPushButton>("printButton");
    QPushButton* closeButton = Find<QPushButton>("closeButton");
};

}  // namespace view_test
