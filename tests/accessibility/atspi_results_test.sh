#!/bin/bash
# Reads the results window of a real walk through the desktop's accessibility bus, as a
# screen reader does, and checks that a row's name, figures and newest file are there, and
# the Largest Files and Owners lists its keys open, and the treemap's current tile:
#   atspi_results_test.sh PATH-TO-QUILLMERE
# Starts what it needs itself (a virtual X display, a session bus, the accessibility bus)
# and ends it all; exits 77 (skipped) when one of them is not installed.
set -u
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/session.sh"
session_needs xdotool
session_start 1024x768

# The tree: two directories of known sizes under the start directory.
mkdir -p "$work/tree/alpha dir/inner" "$work/tree/beta"
head -c 5000 /dev/zero >"$work/tree/alpha dir/one"
head -c 3000 /dev/zero >"$work/tree/alpha dir/inner/two"
head -c 100 /dev/zero >"$work/tree/beta/three"
touch -d "2026-05-06 07:08" "$work/tree/alpha dir/one" "$work/tree/beta/three"
touch -d "2026-01-02 03:04" "$work/tree/alpha dir/inner/two"

# A path alone walks it and shows the result.
session_background "$program" -L0 "$work/tree" >"$work/program.log" 2>&1

if ! timeout 75 /usr/bin/python3 "$here/read_results_table.py" >"$work/table.txt"; then
    echo "the results table was not found on the accessibility bus"
    cat "$work/program.log"
    exit 1
fi
# The treemap, by its key: a click in it gives it the focus; Up to the start directory,
# Down to its largest subdirectory; the key again hides it.
xdotool key ctrl+t
xdotool mousemove 900 400 click 1
xdotool key Up Up Up Down
timeout 40 /usr/bin/python3 "$here/read_treemap_tile.py" "alpha dir" >>"$work/table.txt" ||
    echo "the treemap was not found" >>"$work/table.txt"
xdotool key ctrl+t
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
expect "pane	list	Treemap	Treemap: arrows move between directories"
expect "tile	list item	alpha dir	$work/tree/alpha dir/, 8,000, 98.8% of $work/tree/	focused"
exit $status
