#pragma once
// The show-results operation the main window runs after a walk, an Open or a comparison:
// save the result for the command line, or show it in the results window.

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>

#include "tally/dir_table.h"
#include "view/display_units.h"

namespace view {

// What the results window takes from the main window, for one showing. The references
// and callbacks must stay valid until ShowResults returns; callbacks may be left empty.
struct ShowResultsContext {
    const tally::DirectoryResult& Result;
    DisplayUnits Units;
    QColor DirColor;
    QColor SubDirColor;
    QFont DirFont;
    QString& PrintTitle;
    QString& CmdSaveTo;
    bool& CmdExit;
    bool& CmdPrint;
    bool& CmdNoCancel;
    std::function<void(const QString& fileName)> WriteResults = {};  // the results-file writer
    std::function<void()> HideMainWindow = {};
    std::function<void()> ShowMainWindow = {};   // shown and brought to the front
    std::function<void()> CloseMainWindow = {};  // which ends the program
};

// Nothing for an empty table; with CmdSaveTo set, writes that file instead of showing
// (and closes the main window with CmdExit); shows nothing for a walk whose start
// directory holds nothing; else shows the results window until it closes.
void ShowResults(ShowResultsContext& context);

}  // namespace view
