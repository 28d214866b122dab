# Sourced by the scripts that drive the program's windows as a user would: installs what they
# need when it is missing and starts a virtual X display with a window manager and the
# desktop's accessibility bus, through which controls are pressed by their names.
#   start_virtual_display WIDTHxHEIGHT    sets DISPLAY on a display no one else uses, or
#                                         fails saying why; the caller's exit trap calls
#   stop_virtual_display                  to end all it started
#   window TITLE-REGEX                    waits for a visible window of that title and gives
#                                         the newest one's id; fails after 20 s
#   closed WINDOW-ID                      waits until that window is no longer shown
#   press ROLE NAME                       waits for the program's control and presses it
#   present ROLE NAME                     waits for the program's control (scripts/lib/press.py)
#   settled WINDOW-ID FILE                saves a picture of the window once it has stopped
#                                         changing

virtual_lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

virtual_fail() {
    echo "virtual display: $*" >&2
    exit 1
}

virtual_install_missing() {
    local missing=() tool sudo=""
    for tool in Xvfb openbox xdotool import convert xdpyinfo xprop xwininfo dbus-launch dbus-send \
                /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(pyatspi)
    ((${#missing[@]})) || return 0
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        xvfb openbox xdotool imagemagick x11-utils dbus-x11 at-spi2-core python3-pyatspi \
        >/dev/null
}

# until SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds; false
# when it has not within SECONDS.
until_true() {
    local tries=$(($1 * 10))
    shift
    while ((tries--)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

start_virtual_display() {
    virtual_install_missing
    virtual_state="$(mktemp -d)"
    # Xvfb takes the first display number that is free and writes it to descriptor 3.
    Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp 3>"$virtual_state/display" \
        2>"$virtual_state/xvfb.log" &
    virtual_xvfb=$!
    until_true 10 test -s "$virtual_state/display" ||
        virtual_fail "Xvfb gave no display within 10 s: $(tail -n 5 "$virtual_state/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$virtual_state/display")"
    until_true 10 xdpyinfo || virtual_fail "Xvfb on $DISPLAY does not answer"

    # A session bus of its own, and the accessibility bus on it before the program starts,
    # so that the program joins it.
    eval "$(dbus-launch --sh-syntax)"
    virtual_dbus="$DBUS_SESSION_BUS_PID"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    virtual_atspi=$!
    until_true 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress || virtual_fail "the accessibility bus did not start"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

    openbox >/dev/null 2>&1 &
    virtual_wm=$!
    # A window manager announces itself on the root window.
    until_true 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        virtual_fail "openbox did not start on $DISPLAY"
}

stop_virtual_display() {
    kill "${virtual_wm:-}" "${virtual_atspi:-}" "${virtual_dbus:-}" "${virtual_xvfb:-}" \
        2>/dev/null || true
    rm -rf "${virtual_state:-}"
}

window() {
    local id
    id="$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | tail -n 1)" || true
    [ -n "$id" ] || virtual_fail "no window titled $1 appeared"
    echo "$id"
}

closed() {
    until_true 20 sh -c '! xwininfo -id "$1" | grep -q IsViewable' sh "$1" ||
        virtual_fail "the window $1 did not close"
}

press() {
    /usr/bin/python3 "$virtual_lib/press.py" "$1" "$2" || exit 1
}

present() {
    /usr/bin/python3 "$virtual_lib/press.py" --present "$1" "$2" || exit 1
}

# The same picture three times a tenth of a second apart: the window has drawn itself.
settled() {
    local last="" now same=0 tries=100
    while ((tries--)); do
        import -window "$1" "$virtual_state/frame.png"
        now="$(convert "$virtual_state/frame.png" rgba:- | md5sum)"
        if [ "$now" = "$last" ]; then
            ((++same < 2)) || break
        else
            same=0
        fi
        last="$now"
        sleep 0.1
    done
    mv "$virtual_state/frame.png" "$2"
}
