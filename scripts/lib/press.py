#!/usr/bin/python3
# Presses a control of the running program as a user would, found through the desktop's
# accessibility bus by its role and its name (the caption without the "&"), and waits for
# it to appear first:  press.py [--present] ROLE NAME   (ROLE as AT-SPI names it: "push
# button", "page tab"). With --present it only waits. Fails, saying what it looked for, when
# no such control shows within 20 s.
import sys
import time

from atspi_find import find_in_quillmere


def main():
    only_wait = sys.argv[1] == "--present"
    role, name = sys.argv[-2], sys.argv[-1]
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        control = find_in_quillmere(role, name)
        if control is not None:
            if not only_wait:
                control.queryAction().doAction(0)
            return 0
        time.sleep(0.1)
    print(f"press: no {role} named {name!r} in Quillmere", file=sys.stderr)
    return 1


sys.exit(main())
