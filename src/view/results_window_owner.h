#pragma once
// What the results window is given to show one result, and its way back to the window
// that owns it. The results window knows nothing else of its owner.

#include <QFont>
#include <QString>

#include "view/bar_colors.h"
#include "view/text/display_units.h"

namespace view {

// The settings of one showing, taken as values when it starts.
struct ShownResult {
    DisplayUnits Units;
    BarColors Colors;
    QFont DirFont;  // the list's font
    // Print the result at the first paint, without the options dialog, then close; a
    // window does so for one showing only.
    bool PrintOnce = false;
};

class ResultsWindowOwner {
public:
    virtual ~ResultsWindowOwner() = default;
    // The owner steps aside while the result is shown, and comes back when it closes.
    virtual void HideOwner() = 0;
    virtual void ShowOwner() = 0;  // shown and brought to the front
    // Save: writes the result shown to fileName (a failure shows its own box).
    virtual void SaveResult(const QString& fileName) = 0;
    // Print: with askOptions the options dialog comes first; without it the report has the
    // title the dialog would have preset.
    virtual void PrintResult(bool askOptions) = 0;
};

}  // namespace view
