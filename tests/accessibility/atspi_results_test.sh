#!/bin/bash
# Reads the results window of a real walk through the desktop's accessibility bus, as a
# screen reader does, and checks that a row's name, figures and newest file are there, and
# the Largest Files and Owners lists its keys open:
#   atspi_results_test.sh PATH-TO-QUILLMERE
# Starts what it needs itself (a virtual X display, a session bus, the accessibility bus)
# and ends it all; exits 77 (skipped) when one of them is not installed.
set -u
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb xdotool dbus-launch /usr/libexec/at-spi-bus-launcher; do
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

# The tree: two directories of known sizes under the start directory.
mkdir -p "$work/tree/alpha dir/inner" "$work/tree/beta"
head -c 5000 /dev/zero >"$work/tree/alpha dir/one"
head -c 3000 /dev/zero >"$work/tree/alpha dir/inner/two"
head -c 100 /dev/zero >"$work/tree/beta/three"
touch -d "2026-05-06 07:08" "$work/tree/alpha dir/one" "$work/tree/beta/three"
touch -d "2026-01-02 03:04" "$work/tree/alpha dir/inner/two"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# -noreset: the server would reset when its last client goes (dbus-launch's look at the
# display), refusing the program that connects in that moment.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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

# A path alone walks it and shows the result.
"$program" -L0 "$work/tree" >"$work/program.log" 2>&1 &
pids+=($!)

if ! timeout 75 /usr/bin/python3 "$here/read_results_table.py" >"$work/table.txt"; then
    echo "the results table was not found on the accessibility bus"
    cat "$work/program.log"
    exit 1
fi
# The lists of the largest files and of the owners, by their keys.
xdotool key ctrl+l
timeout 30 /usr/bin/python3 "$here/read_results_table.py" "Largest Files" >>"$work/table.txt" ||
    echo "the Largest Files table was not found" >>"$work/table.txt"
xdotool key Escape
# Without a window manager the focus goes back to the results window with a click.
xdotool mousemove 500 400 click 1
xdotool key ctrl+u
timeout 30 /usr/bin/python3 "$here/read_results_table.py" "Owners" >>"$work/table.txt" ||
    echo "the Owners table was not found" >>"$work/table.txt"
cat "$work/table.txt"
status=0
expect() {
    grep -qF -- "$1" "$work/table.txt" || { echo "missing: $1"; status=1; }
}
expect "headers Name	Files	Files*	Size	Size*"
expect "header cells Name	Files	Files*	Size	Size*"
expect "	Level 1, $work/tree/, newest file 2026-05-06 07:08	$work/tree/	0	3	0	8,100"
expect "	Level 2, $work/tree/alpha dir/, newest file 2026-05-06 07:08	alpha dir	1	2	5,000	8,000"
expect "	Level 3, $work/tree/alpha dir/inner/, newest file 2026-01-02 03:04	inner	1	1	3,000	3,000"
expect "	Level 2, $work/tree/beta/, newest file 2026-05-06 07:08	beta	1	1	100	100"
expect "	Free space on the drive	Free Space				"
expect "selected rows [0]"
expect "table Largest Files rows 3 columns 2"
expect "header cells Size	File"
expect "	1	5,000	$work/tree/alpha dir/one"
expect "	3	100	$work/tree/beta/three"
expect "table Owners rows 1 columns 3"
expect "header cells Size	Files	User"
expect "	1	8,100	3	$(id -un)"
exit $status
