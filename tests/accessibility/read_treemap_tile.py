#!/usr/bin/python3
# Reads the treemap pane of a running Quillmere through the desktop's accessibility bus, as
# a screen reader would: the pane's role, name and description, then its current tile's
# role, name, description and whether it has the focus, one a line. Waits up to 30 s for
# the tile named by the first argument to have the focus, then prints what it read; exits 1
# when no pane appeared.
import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts", "lib"))
from atspi_find import find_in_quillmere  # noqa: E402


def main():
    deadline = time.monotonic() + 30
    seen = None
    while time.monotonic() < deadline:
        pane = find_in_quillmere("list", "Treemap")
        if pane is not None and pane.childCount == 1:
            tile = pane.getChildAtIndex(0)
            focused = tile.getState().contains(pyatspi.STATE_FOCUSED)
            seen = (("pane", pane.getRoleName(), pane.name, pane.description),
                    ("tile", tile.getRoleName(), tile.name, tile.description,
                     "focused" if focused else "not focused"))
            # The keys sent before are taken in turn: read once the last move is made.
            if focused and tile.name == sys.argv[1]:
                break
        time.sleep(0.2)
    if seen is None:
        print("no treemap appeared", file=sys.stderr)
        return 1
    for line in seen:
        print(*line, sep="\t")
    return 0


if __name__ == "__main__":
    sys.exit(main())
