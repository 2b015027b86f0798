#!/usr/bin/env bash
# The real program under a virtual display on the emulated mouse, driven through its control
# socket: the window maps when the receiver is plugged, unmaps when it is pulled, and a
# screenshot is kept in the build tree.
#   program_e2e.sh VANTREL VANTREL_SIM SCREENSHOT_DIR
set -euo pipefail
vantrel=$1 sim=$2 shots=$3
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and names it once it listens: no clash with another test's server,
# and no guess at how long it takes to start on a busy machine.
Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")

# The main window: the top-level window called Vantrel with the frame's size.
main_window() { xwininfo -root -children 2>/dev/null | awk '/"Vantrel": \(/ && /1000x560/ {print $1; exit}'; }
# A hidden window gives its X window back: none counts as unmapped.
map_state() {
    local id
    id=$(main_window)
    if [ -n "$id" ]; then
        xwininfo -id "$id" | sed -n 's/.*Map State: //p'
    elif kill -0 "$app" 2>/dev/null; then
        echo IsUnMapped
    else
        echo "exited"
    fi
}
wait_for() {
    for _ in $(seq 300); do [ "$(map_state)" = "$1" ] && return 0; sleep 0.1; done
    echo "the window did not become $1 (now: $(map_state))" >&2
    return 1
}

QT_QPA_PLATFORM=xcb "$vantrel" --home "$work/home" --simulate="$work/sim" &
app=$!
wait_for IsViewable
echo "mapped after the first arrival"
mkdir -p "$shots"
import -window root "$shots/e2e-main-window.png"

"$sim" "$work/sim" unplug >/dev/null
wait_for IsUnMapped
echo "unmapped after unplug"

"$sim" "$work/sim" plug >/dev/null
sleep 0.5
[ "$(map_state)" = "IsUnMapped" ] || { echo "a re-plug must not show the window" >&2; exit 1; }
"$sim" "$work/sim" state | grep -q '"commands": 0' || { echo "nothing is sent on arrival" >&2; exit 1; }
kill -0 "$app" 2>/dev/null || { echo "the program ended" >&2; exit 1; }
echo "e2e passed"
