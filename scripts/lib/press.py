#!/usr/bin/python3
# Presses a control of the running program as a user would, found through the desktop's
# accessibility bus by its role and its name (the caption without the "&"), and waits for
# it to appear first:  press.py [--present] ROLE NAME   (ROLE as AT-SPI names it: "push
# button", "page tab"). With --present it only waits. Fails, saying what it looked for, when
# no such control shows within 20 s.
import sys
import time

import pyatspi

# Rows of lists and tables are never controls to press; leaving them out keeps the search
# short in a directory list of thousands of rows.
SKIPPED = {"list", "list item", "table", "table cell", "tree table"}


def find(node, role, name):
    try:
        if node.getRoleName() == role and node.name == name:
            return node
        if node.getRoleName() in SKIPPED:
            return None
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), role, name)
            if found is not None:
                return found
    except Exception:  # a window that closes while it is searched
        pass
    return None


def main():
    only_wait = sys.argv[1] == "--present"
    role, name = sys.argv[-2], sys.argv[-1]
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.name != "Quillmere":
                continue
            control = find(app, role, name)
            if control is not None:
                if not only_wait:
                    control.queryAction().doAction(0)
                return 0
        time.sleep(0.1)
    print(f"press: no {role} named {name!r} in Quillmere", file=sys.stderr)
    return 1


sys.exit(main())
