#!/usr/bin/env bash
# Start-up benchmark under a virtual display with no window manager, all in one run:
#   - vantrel --simulate: exec to window mapped, resident memory 3 s later, idle wake-ups;
#   - vantrel --simulate Hide (tray only): resident memory and idle wake-ups;
#   - vantrel after its window was shown and closed to the tray again: resident memory;
#   - a bare Qt window of the same size built in the same tree (the floor);
#   - the peer mouse utilities piper, solaar and ckb-next when they are installed.
# Each figure is the median of RUNS runs after one warm-up run; the ratios the goals name follow.
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi
build=$(realpath "$1") runs=${2:-9}
settle=3 idle=10 map_timeout=20000
display=:$((150 + RANDOM % 50))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
home_root=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$home_root"' EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

rss_kb() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }

# Context switches of every thread of a process: each is one wake-up.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/_ctxt_switches/ {n += $2} END {print n + 0}'
}

stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

fresh_home() { mktemp -d -p "$home_root"; }

# "ms kB" for a program's main window: time to map, memory $settle s later.
window_run() {
    local out ms pid
    out=$("$build/map_timer" 300 200 "$map_timeout" "$@") || { echo "timeout"; return; }
    read -r ms pid <<<"$out"
    sleep "$settle"
    echo "$ms $(rss_kb "$pid")"
    pkill -P "$pid" 2>/dev/null || true
    stop "$pid"
}

# "- kB" for vantrel in the tray.
tray_run() {
    "$build/vantrel" --home "$(fresh_home)" --simulate Hide >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    echo "- $(rss_kb "$pid")"
    stop "$pid"
}

# "- kB" for vantrel shown, then closed to the tray with Escape.
hidden_again_run() {
    local out ms pid id
    out=$("$build/map_timer" 300 200 "$map_timeout" "$build/vantrel" --home "$(fresh_home)" \
        --simulate) || { echo "timeout"; return; }
    read -r ms pid <<<"$out"
    sleep 1
    id=$(xdotool search --onlyvisible --pid "$pid" --name '^Vantrel$' | head -1)
    xdotool windowfocus --sync "$id" key Escape
    sleep "$settle"
    echo "- $(rss_kb "$pid")"
    stop "$pid"
}

# Wake-ups in $idle s of a program left alone after $settle s; "wakeups".
idle_run() {
    local pid before
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep "$settle"
    before=$(switches "$pid")
    sleep "$idle"
    echo $(($(switches "$pid") - before))
    pkill -P "$pid" 2>/dev/null || true
    stop "$pid"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR + 1) / 2)] : "-")}'; }

# Prints "median-ms median-kB" of RUNS runs of a runner after one warm-up.
series() {
    local runner=$1 out=() i
    shift
    "$runner" "$@" >/dev/null
    for i in $(seq "$runs"); do out+=("$("$runner" "$@")"); done
    printf '%s\n' "${out[@]}" | grep -v timeout >/tmp/startup-series.$$ || true
    echo "$(cut -d' ' -f1 /tmp/startup-series.$$ | grep -v -- - | median)" \
        "$(cut -d' ' -f2 /tmp/startup-series.$$ | median)"
    rm -f /tmp/startup-series.$$
}

row() { printf '| %-28s | %8s | %10s | %8s |\n' "$@"; }
mb() { [ "$1" = "-" ] && echo "-" || awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

vantrel_window() { window_run "$build/vantrel" --home "$(fresh_home)" --simulate; }

read -r app_ms app_kb <<<"$(series vantrel_window)"
read -r _ tray_kb <<<"$(series tray_run)"
read -r _ hidden_kb <<<"$(series hidden_again_run)"
read -r bare_ms bare_kb <<<"$(series window_run "$build/minimal_window")"
app_wake=$(idle_run "$build/vantrel" --home "$(fresh_home)" --simulate)
tray_wake=$(idle_run "$build/vantrel" --home "$(fresh_home)" --simulate Hide)

echo "| program                      | ms to map | MB at +${settle} s | wake-ups/${idle} s |"
echo "|---|---|---|---|"
row "vantrel (window)" "$app_ms" "$(mb "$app_kb")" "$app_wake"
row "vantrel Hide (tray only)" "-" "$(mb "$tray_kb")" "$tray_wake"
row "vantrel shown, then hidden" "-" "$(mb "$hidden_kb")" "-"
row "bare Qt window" "$bare_ms" "$(mb "$bare_kb")" "-"

fastest_peer=""
for peer in piper solaar ckb-next; do
    command -v "$peer" >/dev/null || continue
    read -r peer_ms peer_kb <<<"$(series window_run "$peer")"
    peer_wake=$(idle_run "$peer")
    row "$peer" "$peer_ms" "$(mb "$peer_kb")" "$peer_wake"
    if [ "$peer_ms" != "-" ] && { [ -z "$fastest_peer" ] || [ "$peer_ms" -lt "$fastest_peer" ]; }; then
        fastest_peer=$peer_ms
    fi
done

# The arrival wait the program must make before it shows its window.
arrival_ms=100
echo
awk -v a="$app_ms" -v b="$bare_ms" -v w="$arrival_ms" \
    'BEGIN {printf "start-up / (bare + %d ms arrival wait): %.2f (goal <= 1.25)\n", w, a / (b + w)}'
if [ -n "$fastest_peer" ]; then
    awk -v a="$app_ms" -v p="$fastest_peer" \
        'BEGIN {printf "start-up faster than the fastest peer by: %.0f %% (goal >= 35 %%)\n", 100 * (1 - a / p)}'
fi
awk -v a="$app_kb" -v t="$tray_kb" -v h="$hidden_kb" -v b="$bare_kb" 'BEGIN {
    printf "memory, window / bare: %.2f (goal <= 1.5)\n", a / b
    printf "memory, tray only / bare: %.2f (goal <= 1.2)\n", t / b
    printf "memory, hidden again / tray only: %.2f (goal <= 1.1)\n", h / t
}'
