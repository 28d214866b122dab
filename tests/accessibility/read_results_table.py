#!/usr/bin/python3
# Reads a table of a running Quillmere through the desktop's accessibility bus, as a screen
# reader would: prints the table's shape, its column headers and every row's name and
# figures, one row a line separated by tabs. The table is the results list, or the one
# named by the first argument ("Largest Files", "Owners"). Waits up to 60 s for the table
# to appear; exits 1 when it does not.
import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts", "lib"))
from atspi_find import find_in_quillmere  # noqa: E402


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "Results"
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        table_node = find_in_quillmere("table", name)
        table = table_node.queryTable() if table_node is not None else None
        if table is not None and table.nRows > 0:
            print("table", table_node.name, "rows", table.nRows, "columns", table.nColumns)
            print("description", table_node.description)
            print("headers", "\t".join(table.getColumnDescription(c)
                                        for c in range(table.nColumns)))
            print("header cells", "\t".join(table.getColumnHeader(c).name
                                             for c in range(table.nColumns)
                                             if table.getColumnHeader(c) is not None))
            print("selected rows", list(table.getSelectedRows()))
            for r in range(table.nRows):
                cells = [table.getAccessibleAt(r, c) for c in range(table.nColumns)]
                states = cells[0].getState()
                mark = "*" if states.contains(pyatspi.STATE_SELECTED) else " "
                print(mark, table.getRowDescription(r), "\t".join(c.name for c in cells),
                      sep="\t")
            return 0
        time.sleep(0.2)
    print("no results table appeared", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
