#pragma once
// The treemap pane for assistive technology: a tree whose one item is the current tile,
// named after its directory and described by its path, size and share of its parent; the
// item is the focused one while the pane has the focus, and each move is told as a move of
// the focus to it.

namespace view {

class TreemapPane;

// Makes treemap panes present themselves so; once per program is enough.
void InstallTreemapAccessibility();
// Tells assistive technology that another tile is current.
void CurrentTileChanged(TreemapPane& pane);

}  // namespace view
