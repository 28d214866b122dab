#!/bin/bash
# Drives every window of the program by keys alone in a virtual X display with a window
# manager, following the focus through the desktop's accessibility bus
# (keyboard_reach.py):  keyboard_reach_test.sh PATH-TO-QUILLMERE
# Starts what it needs itself and ends it all; exits 77 (skipped) when a tool is missing.
set -u
program="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/session.sh"
session_needs openbox xprop xdotool
session_start 1280x800
session_window_manager

# The tree of the wrong paths once given out: sorted by name or by size, the directories of
# the second level come in opposite orders, so that one of them differs from the order the
# walk read them in, and the directories below move with their parents.
tree="$work/tree2"
mkdir -p "$tree/abc/def/ghi" "$tree/DOCS/inner" "$tree/GL" "$tree/zed/one"
head -c 4000 /dev/zero >"$tree/zed/one/f"
head -c 3000 /dev/zero >"$tree/GL/f"
head -c 2000 /dev/zero >"$tree/DOCS/inner/f"
head -c 1000 /dev/zero >"$tree/abc/def/ghi/f"

# A path alone walks it and shows the result; Start in the main window walks it again.
session_background "$program" -L0 "$tree" >"$work/program.log" 2>&1

timeout 240 /usr/bin/python3 "$here/keyboard_reach.py" "$tree"
status=$?
[ $status -eq 0 ] || cat "$work/program.log"
exit $status
