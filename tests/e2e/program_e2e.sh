#!/usr/bin/env bash
# The real program under a virtual display on the emulated mouse, driven through its control
# socket: the window maps when the receiver is plugged, unmaps when it is pulled, and a
# screenshot is kept in the build tree.
#   program_e2e.sh VANTREL VANTREL_SIM SCREENSHOT_DIR
set -euo pipefail
vantrel=$1 sim=$2 shots=$3
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The main window: the top-level window called Vantrel with the frame's size.
main_window() { xwininfo -root -children 2>/dev/null | awk '/"Vantrel": \(/ && /1000x560/ {print $1; exit}'; }
map_state() {
    local id
    id=$(main_window)
    [ -n "$id" ] && xwininfo -id "$id" | sed -n 's/.*Map State: //p'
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
echo "e2e passed"
