#pragma once
// The two colours of a bar of the results list.

#include <QColor>

namespace view {

// The directory's own files, and those of its subdirectories.
struct BarColors {
    QColor Dir = Qt::cyan;
    QColor SubDir = Qt::yellow;
    friend bool operator==(const BarColors&, const BarColors&) = default;
};

}  // namespace view
