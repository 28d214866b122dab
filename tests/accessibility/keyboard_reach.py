#!/usr/bin/python3
# Drives a running Quillmere by keys alone (xdotool) and follows the focus through the
# desktop's accessibility bus, as a screen reader user would: in every window and dialog,
# Tab from the control that has the focus must reach every enabled control and come back
# to it, and Shift+Tab must go the same way back. Walks a tree twice (sorted by name, then
# by size) and reads each row's path from the results table; reaches the scan threads by
# their accelerator and steps them with the arrows. Prints a line per window,
# "WINDOW<TAB>control, control, ...", then the rows' paths; exits 1 after any failure.
#   keyboard_reach.py TREE
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts", "lib"))
from atspi_find import find_in_quillmere  # noqa: E402

# What Tab never stops at: the parts of lists, tables and drop-down lists, containers, and
# the tabs of a tab bar (the bar is one stop; the arrows choose the tab).
INSIDE = {"list", "tree table", "combo box", "table", "menu", "page tab"}
CONTAINERS = {"application", "filler", "panel", "frame", "dialog", "window", "layered pane",
              "scroll pane", "viewport", "tool bar", "split pane", "alert"}
failures = []


def fail(text):
    failures.append(text)
    print("FAILED: " + text, file=sys.stderr)


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == "Quillmere":
            return a
    return None


def label(node):
    return f"{node.getRoleName()}:{node.name}"


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def active_window():
    """The program's window that is active, or None."""
    a = app()
    if a is None:
        return None
    for w in children(a):
        try:
            if w.getState().contains(pyatspi.STATE_ACTIVE):
                return w
        except Exception:
            pass
    return None


def focused_in(node, found):
    try:
        state = node.getState()
        role = node.getRoleName()
        if state.contains(pyatspi.STATE_FOCUSED) and role != "page tab":
            found.append(node)
        if role in INSIDE:
            return
        for child in children(node):
            focused_in(child, found)
    except Exception:  # a window that closes while it is read
        pass


def focused_node():
    """The control with the focus in the active window, deepest first; None when none."""
    window = active_window()
    if window is None:
        return None
    found = []
    focused_in(window, found)
    # A control and its own parts (a text box's viewport, a tab widget's bar) may all say
    # they are focused: the deepest that is a control, not a container.
    controls = [n for n in found if n.getRoleName() not in CONTAINERS]
    return (controls or found)[-1] if found else None


def focused():
    """The label of the control with the focus in the active window; "" when none."""
    node = focused_node()
    return label(node) if node is not None else ""


def wait(condition, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def press(k, before):
    """Presses k and waits for the focus to move on from before; what has it then."""
    key(k)
    moved = wait(lambda: (lambda f: f if f and f != before else None)(focused()), 3)
    return moved or focused()


def tab_stops(window):
    """The controls of window that Tab should reach: enabled, shown, focusable, one radio
    button of a group (the checked one)."""
    stops = []

    def visit(node):
        try:
            role = node.getRoleName()
            state = node.getState()
            if not state.contains(pyatspi.STATE_SHOWING):
                return
            if role == "page tab list" and state.contains(pyatspi.STATE_ENABLED):
                stops.append(label(node))
                return
            takes = (state.contains(pyatspi.STATE_FOCUSABLE) and
                     state.contains(pyatspi.STATE_ENABLED) and role not in CONTAINERS and
                     role not in ("label", "page tab", "menu item", "scroll bar"))
            if role == "radio button" and not state.contains(pyatspi.STATE_CHECKED):
                takes = False
            if takes:
                stops.append(label(node))
            if role in INSIDE:
                return
            for child in children(node):
                visit(child)
        except Exception:
            pass

    visit(window)
    return stops


def cycle(name, backwards=False):
    start = wait(focused)
    if not start:
        fail(f"{name}: nothing has the focus")
        return []
    reached = [start]
    for _ in range(60):
        reached.append(press("shift+Tab" if backwards else "Tab", reached[-1]))
        if reached[-1] == start:
            return reached
    fail(f"{name}: Tab{' backwards' if backwards else ''} never came back to {start}: "
         + ", ".join(reached))
    return reached


def check_window(name):
    """The Tab cycle of the active window both ways, against its controls."""
    window = wait(active_window)
    forward = cycle(name)
    backward = cycle(name, True)
    print(name + "\t" + ", ".join(forward))
    if list(reversed(backward)) != forward:
        fail(f"{name}: Shift+Tab went " + ", ".join(backward))
    missing = [c for c in tab_stops(window) if c not in forward]
    if missing:
        fail(f"{name}: Tab never reached " + ", ".join(missing))
    if len(set(forward[:-1])) != len(forward) - 1:
        fail(f"{name}: a control was reached twice in one round")


def open_window(keys, title):
    key(*keys)
    window = wait(lambda: (lambda w: w if w is not None and w.name == title else None)(
        active_window()), 20)
    if window is None:
        fail(f"{' '.join(keys)} opened no window titled {title!r}")
    return window


def has(window, wanted):
    """True when window holds a control of that role:name."""
    if window is None:
        return False
    try:
        if label(window) == wanted:
            return True
        if window.getRoleName() in INSIDE:
            return False
        return any(has(child, wanted) for child in children(window))
    except Exception:
        return False


def close_window(keys, title):
    key(*keys)
    if not wait(lambda: (lambda w: w is not None and w.name != title)(active_window()), 20):
        fail(f"{' '.join(keys)} did not close {title!r}")


def to_control(wanted, before):
    """Tab until wanted has the focus."""
    at = before
    for _ in range(40):
        if at == wanted:
            return True
        at = press("Tab", at)
    fail(f"Tab never reached {wanted}")
    return False


def results_paths(name):
    """The results window just opened: its table has the focus with the first row current;
    the path of every row as the accessible row says it."""
    table = wait(lambda: find_in_quillmere("table", "Results"), 30)
    if table is None:
        fail(f"{name}: no results table")
        return []
    if not wait(lambda: focused() == "table:Results", 10):
        fail(f"{name}: the list does not have the focus when the window opens ({focused()})")
    t = table.queryTable()
    cell = t.getAccessibleAt(0, 0)
    if not cell.getState().contains(pyatspi.STATE_FOCUSED):
        fail(f"{name}: the current row is not the focused one")
    return [row_path(t.getRowDescription(row)) for row in range(t.nRows)]


def row_path(description):
    """The path an accessible row's description names: it comes after the level and the
    change mark, and before the newest file's date, and may itself hold commas."""
    description = re.sub(r", newest file \S+ \S+$", "", description)
    return re.sub(r"^Level \d+, (?:(?:new|gone) directory, )?", "", description)


def focus_events(keys, until):
    """The controls that said they took the focus while keys were pressed, as a screen
    reader hears them, until until(events) is true or 20 s have passed."""
    events = []

    def heard(event):
        if event.detail1 == 1:
            events.append(label(event.source))
            if until(events):
                pyatspi.Registry.stop()

    def go():
        key(*keys)
        return False

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    GLib.idle_add(go)
    timer = GLib.timeout_add_seconds(20, give_up)
    pyatspi.Registry.start()
    GLib.source_remove(timer)
    pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:focused")
    return events


def check_row_heard(name):
    """Tab back to the list from Close: what is heard last is the current row, not the
    window (whose own focus event comes as well)."""
    to_control("push button:Close", focused())
    events = focus_events(["Tab"], lambda e: any(x.startswith("table cell:") for x in e) and
                          any(x.startswith("dialog:") for x in e))
    print(f"{name}, Tab to the list\theard " + ", ".join(events))
    if not events or not events[-1].startswith("table cell:"):
        fail(f"{name}: Tab to the list is heard as " + ", ".join(events))


def results_window(sort, more):
    """The results window just shown, sorted by sort: its paths; with more, its Tab cycle
    and those of Graph Values and Printer Options. Closed with Alt+C."""
    paths = results_paths(f"Results ({sort})")
    if more:
        check_window("Results window")
        check_row_heard("Results window")
        open_window(["ctrl+g"], "Graph Values")
        check_window("Graph Values")
        close_window(["Escape"], "Graph Values")
        open_window(["alt+p"], "Printer Options")
        check_window("Printer Options")
        close_window(["Escape"], "Printer Options")
    key("alt+c")
    if not wait(lambda: has(active_window(), "push button:Start"), 20):
        fail("the main window did not come back after the results window")
    return paths


def shown_text(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return None


def check_threads_box():
    """On "Options 1": Alt+T reaches the scan threads by their name, which reads Automatic
    with a tip, and the arrow keys step from Automatic to 0 and back."""
    key("alt+t")
    if not wait(lambda: focused() == "spin button:Scan Threads"):
        fail(f"Alt+T went to {focused()}, not to the scan threads")
        return
    box = focused_node()
    heard = [shown_text(box)]
    for k in ("Up", "Down"):
        key(k)
        before = heard[-1]
        heard.append(wait(lambda: (lambda t: t if t != before else None)(shown_text(box)), 3))
    print("Scan Threads\t" + " / ".join(str(t) for t in heard) + "\t" + box.description)
    if heard != ["Automatic", "0", "Automatic"]:
        fail("the scan threads read " + " / ".join(str(t) for t in heard))
    if not box.description:
        fail("the scan threads have no description (tip) for a screen reader")


def main():
    tree = os.path.realpath(sys.argv[1]) + "/"
    # The program walks the tree it was given, sorted by name, and shows the result.
    paths = {"Name": results_window("Name", True)}
    # The main window, each page of its options in turn: the arrows choose the tab.
    for page in ("Options 1", "Options 2", "Compare"):
        check_window(f"Main window, {page}")
        if page == "Options 1":
            check_threads_box()
        to_control("page tab list:" + page, focused())
        if page != "Compare":
            press("Right", focused())
    press("Left", focused())  # "Options 2", for its Exclude dialog
    open_window(["alt+l"], "Exclude")
    check_window("Exclude")
    close_window(["Escape"], "Exclude")
    open_window(["alt+a"], "Information")
    check_window("About")
    close_window(["Escape"], "Information")
    open_window(["alt+e"], "Setup Options")
    check_window("Setup Options")
    close_window(["Escape"], "Setup Options")
    open_window(["F1"], "Quillmere Help")
    check_window("Quillmere Help")
    close_window(["Escape"], "Quillmere Help")
    # Sorted by size, the directories come in the opposite order.
    to_control("page tab list:Options 2", focused())
    press("Left", focused())
    to_control("radio button:Name", focused())
    press("Right", focused())
    key("alt+s")
    paths["Size"] = results_window("Size", False)
    for sort, rows in paths.items():
        print(f"Paths ({sort})\t" + ", ".join(p.replace(tree, "") or "." for p in rows))
    expected = {
        "Name": ["", "abc/", "abc/def/", "abc/def/ghi/", "DOCS/", "DOCS/inner/", "GL/", "zed/",
                 "zed/one/", "Free space on the drive"],
        "Size": ["", "zed/", "zed/one/", "GL/", "DOCS/", "DOCS/inner/", "abc/", "abc/def/",
                 "abc/def/ghi/", "Free space on the drive"],
    }
    for sort, rows in expected.items():
        want = [tree + r if not r.startswith("Free") else r for r in rows]
        if paths.get(sort) != want:
            fail(f"rows sorted by {sort}: " + ", ".join(paths.get(sort, [])))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
