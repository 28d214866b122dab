# Sourced by the scripts that drive the program's windows as a user would: installs what they
# need when it is missing and starts a virtual X display with a window manager.
#   start_virtual_display WIDTHxHEIGHT    sets DISPLAY; the caller's exit trap calls
#   stop_virtual_display                  to end the display and the window manager
#   window TITLE-REGEX                    the id of the newest visible window of that title

start_virtual_display() {
    local missing=() tool sudo=""
    for tool in Xvfb openbox xdotool import convert xdpyinfo; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if ((${#missing[@]})); then
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            xvfb openbox xdotool imagemagick x11-utils >/dev/null
    fi
    export DISPLAY=":$((90 + RANDOM % 200))"
    Xvfb "$DISPLAY" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    virtual_xvfb=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break || sleep 0.1; done
    openbox >/dev/null 2>&1 &
    virtual_wm=$!
    sleep 1
}

stop_virtual_display() {
    kill "${virtual_wm:-}" "${virtual_xvfb:-}" 2>/dev/null || true
}

window() {
    xdotool search --sync --onlyvisible --name "$1" | tail -n 1
}
