#pragma once
// The results list for assistive technology: the list is drawn, not made of widgets, so
// the results window's accessible interface holds a table of its own, a row per directory
// shown (name, Files, Files*, Size, Size*) and the free-space row last, with column headers
// and the current row as the focused and selected one.

namespace view {

class ResultsWindow;

// Makes the results windows present their list as a table; once per program is enough.
void InstallResultsAccessibility();
// Tells assistive technology that the list changed: rowsChanged for a new table or
// filter, else only what is in view (a scroll, a repaint).
void ResultsListChanged(ResultsWindow& window, bool rowsChanged);
// Tells assistive technology that another row is current.
void CurrentRowChanged(ResultsWindow& window);

}  // namespace view
