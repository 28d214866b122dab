#!/bin/bash
# Drives every window of the program by keys alone in a virtual X display with a window
# manager, following the focus through the desktop's accessibility bus
# (keyboard_reach.py):  keyboard_reach_test.sh PATH-TO-QUILLMERE
# Starts what it needs itself and ends it all; exits 77 (skipped) when a tool is missing.
set -u
program="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb openbox xprop xdotool dbus-launch /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: no python3-pyatspi"; exit 77; }

work="$(mktemp -d)"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The tree of the wrong paths once given out: sorted by name or by size, the directories of
# the second level come in opposite orders, so that one of them differs from the order the
# walk read them in, and the directories below move with their parents.
tree="$work/tree2"
mkdir -p "$tree/abc/def/ghi" "$tree/DOCS/inner" "$tree/GL" "$tree/zed/one"
head -c 4000 /dev/zero >"$tree/zed/one/f"
head -c 3000 /dev/zero >"$tree/GL/f"
head -c 2000 /dev/zero >"$tree/DOCS/inner/f"
head -c 1000 /dev/zero >"$tree/abc/def/ghi/f"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# -noreset: the server would reset when its last client goes (dbus-launch's look at the
# display), refusing the program that connects in that moment.
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb gave no display"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The window manager gives the focus back to the window a dialog was opened from; it
# announces itself on the root window once it manages windows.
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

# A path alone walks it and shows the result; Start in the main window walks it again.
"$program" -L0 "$tree" >"$work/program.log" 2>&1 &
pids+=($!)

timeout 240 /usr/bin/python3 "$here/keyboard_reach.py" "$tree"
status=$?
[ $status -eq 0 ] || cat "$work/program.log"
exit $status
