# Sourced by the accessibility tests: a desktop session of their own, a virtual X display with
# a session bus and the accessibility bus on it, in a work folder that goes with it.
#   session_needs TOOL...      exits 77 (skipped) when a tool or pyatspi is missing
#   session_start WxH          sets work, HOME and the XDG folders, DISPLAY and the buses; ends
#                              it all on exit
#   session_window_manager     starts openbox and waits until it manages windows
#   session_background CMD...  starts CMD in the background, ended with the session

session_needs() {
    local tool
    for tool in Xvfb dbus-launch /usr/libexec/at-spi-bus-launcher "$@"; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: no python3-pyatspi"; exit 77; }
}

session_pids=()
session_end() {
    local pid
    for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}

session_background() {
    "$@" &
    session_pids+=($!)
}

session_start() {
    work="$(mktemp -d)"
    trap session_end EXIT
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
    export XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

    # -noreset: the server would reset when its last client goes (dbus-launch's look at the
    # display), refusing the program that connects in that moment.
    session_background Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp \
        3>"$work/display" 2>"$work/xvfb.log"
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb gave no display"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM

    eval "$(dbus-launch --sh-syntax)"
    session_pids+=("$DBUS_SESSION_BUS_PID")
    session_background /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# The window manager gives the focus back to the window a dialog was opened from; it
# announces itself on the root window once it manages windows.
session_window_manager() {
    session_background openbox >/dev/null 2>&1
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
}
