#!/usr/bin/env bash
# Start-up benchmark: time from exec to the main window mapped under a virtual display, and the
# resident memory 3 s later, for vantrel --simulate and for a bare Qt window of the same size
# (the floor), each run several times; reports medians and the ratios to the floor.
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$1 runs=${2:-5}
display=:$((150 + RANDOM % 50))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# One run: prints "milliseconds-to-map resident-kilobytes".
measure() {
    local start pid id ms rss
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 2000); do
        id=$(xwininfo -root -children 2>/dev/null | awk '/"Vantrel": \(/ && /1000x560/ {print $1; exit}')
        if [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable; then break; fi
        sleep 0.005
    done
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    sleep 3
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$ms $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

series() {
    local out=() i
    for i in $(seq "$runs"); do out+=("$(measure "$@")"); done
    printf '%s\n' "${out[@]}"
}

home=$(mktemp -d)
app=$(series "$build/vantrel" --home "$home" --simulate)
floor=$(series "$build/minimal_window")
rm -rf "$home"
app_ms=$(echo "$app" | cut -d' ' -f1 | median); app_kb=$(echo "$app" | cut -d' ' -f2 | median)
floor_ms=$(echo "$floor" | cut -d' ' -f1 | median); floor_kb=$(echo "$floor" | cut -d' ' -f2 | median)
echo "vantrel:        ${app_ms} ms to map, ${app_kb} kB resident"
echo "minimal window: ${floor_ms} ms to map, ${floor_kb} kB resident"
awk -v a="$app_ms" -v f="$floor_ms" -v b="$app_kb" -v g="$floor_kb" \
    'BEGIN {printf "ratio: time %.2f, memory %.2f\n", a / f, b / g}'
