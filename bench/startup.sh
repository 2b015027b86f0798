#!/usr/bin/env bash
# Start-up benchmark under a virtual display with no window manager, all in one run:
#   - vantrel --simulate: exec to window mapped, resident memory 3 s later, idle wake-ups, and the
#     main thread's work during the receiver's 100 ms arrival wait (from its debug log);
#   - vantrel --simulate Hide (tray only), and vantrel shown then closed to the tray again:
#     resident memory and idle wake-ups;
#   - a bare Qt window of the same size built in the same tree (the floor), and the same window
#     painting a picture of its size;
#   - the peer mouse utilities piper, solaar and ckb-next when they are installed.
# Every program runs as an ordinary user with a fresh home: started as root, the script runs
# itself again as $SUDO_USER or the user "vantrel-bench" (made when missing), since programs
# behave differently as root and one peer refuses to start. Each figure is the median of the runs
# that worked out of RUNS after one warm-up; a run whose program failed to map or exited early is
# counted as failed and gives no figure. The ratios the goals name follow.
#   bench/startup.sh BUILD_DIR [RUNS]     (STARTUP_PEERS="piper" picks the peers; "" none)
set -euo pipefail
readonly kBenchUser=vantrel-bench
if [ "$(id -u)" = 0 ]; then
    user=${SUDO_USER:-}
    if [ -z "$user" ] || [ "$user" = root ]; then
        user=$kBenchUser
        id "$user" >/dev/null 2>&1 || useradd --create-home --shell /usr/sbin/nologin "$user"
    fi
    exec runuser -u "$user" -- env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR \
        HOME="$(getent passwd "$user" | cut -d: -f6)" \
        "$(realpath "$0")" "$(realpath "$1")" "${2:-}"
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi
build=$(realpath "$1") runs=${2:-9}
[ -n "$runs" ] || runs=9
settle=3 idle=10 map_timeout=20000 arrival_ms=100
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Xvfb picks a free display and names it once it listens.
Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display") QT_QPA_PLATFORM=xcb
echo "as $(id -un), $runs runs after a warm-up, display $DISPLAY" >&2

fresh_home() { mktemp -d -p "$work"; }

# A process that is still running: not gone, not a zombie.
alive() {
    local state
    state=$(awk '/^State:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null; }

# Context switches of every thread of a process: each is one wake-up.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/_ctxt_switches/ {n += $2} END {print n + 0}'
}

stop() {
    pkill -P "$1" 2>/dev/null || true
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do alive "$1" || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Starts a program through map_timer; prints "PID MS" once its main window maps, or
# "fail REASON". The program keeps running.
start_window() {
    local out rc=0
    out=$("$build/map_timer" "${log_args[@]}" 300 200 "$map_timeout" "$@" 2>&1) || rc=$?
    case $rc in
        0) read -r ms pid <<<"$out" && echo "$pid $ms" ;;
        3)
            stop "${out#timeout }"
            echo "fail no window within $((map_timeout / 1000)) s"
            ;;
        *) echo "fail ${out:-map_timer exit $rc}" ;;
    esac
}

# Starters: "PID MS" (MS "-" where nothing is timed) or "fail REASON".
vantrel_window() { start_window "$build/vantrel" --home "$(fresh_home)" --simulate; }
vantrel_tray() {
    "$build/vantrel" --home "$(fresh_home)" --simulate Hide >/dev/null 2>&1 &
    echo "$! -"
}
vantrel_hidden_again() {
    local started pid id
    started=$(vantrel_window)
    case $started in fail*) echo "$started" && return ;; esac
    pid=${started% *}
    sleep 1
    id=$(xdotool search --onlyvisible --pid "$pid" --name '^Vantrel$' | head -1) || true
    if [ -z "$id" ]; then
        stop "$pid"
        echo "fail window not found to hide"
        return
    fi
    timeout 5 xdotool windowfocus --sync "$id" key Escape || true
    for _ in $(seq 50); do
        [ -n "$(xdotool search --onlyvisible --pid "$pid" --name '^Vantrel$' 2>/dev/null)" ] || break
        sleep 0.1
    done
    if [ -n "$(xdotool search --onlyvisible --pid "$pid" --name '^Vantrel$' 2>/dev/null)" ]; then
        stop "$pid"
        echo "fail window not hidden by Escape"
        return
    fi
    echo "$pid -"
}
bare_window() { start_window "$build/minimal_window"; }
picture_window() { start_window "$build/minimal_window" --picture; }
peer_window() { HOME=$(fresh_home) start_window "$1"; }

# One measured run: "ok MS KB WAKEUPS" or "fail REASON". Wake-ups are counted over $idle s
# only when asked, as that makes a run $idle s longer.
measure() {
    local count_wakeups=$1 started pid ms kb wakeups=- before
    shift
    started=$("$@")
    case $started in fail*) echo "$started" && return ;; esac
    read -r pid ms <<<"$started"
    sleep "$settle"
    kb=$(rss_kb "$pid")
    if ! alive "$pid" || [ -z "$kb" ]; then
        stop "$pid"
        echo "fail exited within $settle s"
        return
    fi
    if [ "$count_wakeups" = 1 ]; then
        before=$(switches "$pid")
        sleep "$idle"
        wakeups=$(($(switches "$pid") - before))
        alive "$pid" || wakeups=exited
    fi
    stop "$pid"
    if [ "$wakeups" = exited ]; then
        echo "fail exited while idle"
    else
        echo "ok $ms $kb $wakeups"
    fi
}

median() { sort -n | awk 'NF {a[++n] = $1} END {print (n ? a[int((n + 1) / 2)] : "-")}'; }

# Prints "MS KB WAKEUPS FAILED" for RUNS runs of a starter after one warm-up: medians of the
# runs that worked ("-" when none did or nothing was timed), wake-ups from the first of them
# (counted in each run until one works).
# Failures are listed on the error output.
series() {
    local results=() i ok_lines failed want_wakeups=1
    measure 0 "$@" >/dev/null
    [ ${#log_args[@]} -eq 0 ] || : >"${log_args[1]}"
    for i in $(seq "$runs"); do
        results+=("$(measure "$want_wakeups" "$@")")
        [[ ${results[-1]} != ok* ]] || want_wakeups=0
    done
    ok_lines=$(printf '%s\n' "${results[@]}" | grep '^ok ' || true)
    failed=$(printf '%s\n' "${results[@]}" | grep -c '^fail' || true)
    printf '%s\n' "${results[@]}" | grep '^fail' | sed "s|^fail|$*: failed run:|" >&2 || true
    echo "$(awk '$2 != "-" {print $2}' <<<"$ok_lines" | median)" \
        "$(awk '{print $3}' <<<"$ok_lines" | median)" \
        "$(awk '$4 != "-" {print $4}' <<<"$ok_lines" | head -1 | median)" \
        "$failed"
}

row() { printf '| %-28s | %9s | %10s | %13s | %6s |\n' "$@"; }
mb() { [ "$1" = "-" ] && echo "-" || awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
print_row() {
    local name=$1 ms kb wake failed
    read -r ms kb wake failed <<<"$2"
    row "$name" "$ms" "$(mb "$kb")" "$wake" "$failed/$runs"
}

arrival_log=$work/arrival.log
log_args=(--log "$arrival_log")
export QT_LOGGING_RULES="vantrel.device.debug=true"
app=$(series vantrel_window)
log_args=()
unset QT_LOGGING_RULES
tray=$(series vantrel_tray)
hidden=$(series vantrel_hidden_again)
bare=$(series bare_window)
picture=$(series picture_window)

echo "| program                      | ms to map | MB at +${settle} s | wake-ups/${idle} s | failed |"
echo "|---|---|---|---|---|"
print_row "vantrel (window)" "$app"
print_row "vantrel Hide (tray only)" "$tray"
print_row "vantrel shown, then hidden" "$hidden"
print_row "bare Qt window" "$bare"
print_row "bare window with a picture" "$picture"

fastest_peer=-
for peer in ${STARTUP_PEERS-piper solaar ckb-next}; do
    command -v "$peer" >/dev/null || continue
    result=$(series peer_window "$peer")
    print_row "$peer" "$result"
    peer_ms=${result%% *}
    if [ "$peer_ms" != - ] && { [ "$fastest_peer" = - ] || [ "$peer_ms" -lt "$fastest_peer" ]; }; then
        fastest_peer=$peer_ms
    fi
done

read -r app_ms app_kb app_wake _ <<<"$app"
read -r _ tray_kb tray_wake _ <<<"$tray"
read -r _ hidden_kb hidden_wake _ <<<"$hidden"
read -r bare_ms bare_kb _ <<<"$bare"
# "WAIT_MS BUSY_MS" of every arrival wait the timed runs logged.
waits=$(sed -n 's/.*arrival wait: \([0-9]*\) ms, main thread busy \([0-9.]*\) ms.*/\1 \2/p' \
    "$arrival_log" 2>/dev/null || true)
echo
ratio() { # NAME NUMERATOR DENOMINATOR GOAL: "-" where a figure is missing
    if [ "$2" = - ] || [ "$3" = - ] || [ -z "$2" ] || [ -z "$3" ]; then
        printf '%s: - (not measured) (goal %s)\n' "$1" "$4"
    else
        awk -v n="$2" -v d="$3" -v name="$1" -v goal="$4" \
            'BEGIN {printf "%s: %.2f (goal %s)\n", name, n / d, goal}'
    fi
}
ratio "memory, window / bare window" "$app_kb" "$bare_kb" "<= 1.5"
ratio "memory, hidden again / tray only" "$hidden_kb" "$tray_kb" "<= 1.1"
ratio "memory, tray only / bare window" "$tray_kb" "$bare_kb" "<= 1.1"
ratio "start-up / (bare window + ${arrival_ms} ms arrival wait)" "$app_ms" \
    "$([[ $bare_ms =~ ^[0-9]+$ ]] && echo $((bare_ms + arrival_ms)) || echo -)" "<= 1.10"
ratio "start-up / fastest peer" "$app_ms" "$fastest_peer" "<= 0.4"
if [ -n "$waits" ]; then
    # Sorted by the busy time, so the middle line is the median and the last the most.
    sort -k2 -n <<<"$waits" | awk -v w="$arrival_ms" -v slack=5 '
        {busy[NR] = $2; if ($1 > w + slack) over++}
        END {printf "arrival wait: main thread busy, median %.0f %% of the wait, most %.0f %% " \
            "(goal <= 60 %%); overran in %d of %d runs\n",
            100 * busy[int((NR + 1) / 2)] / w, 100 * busy[NR] / w, over + 0, NR}'
else
    echo "arrival wait: - (no wait logged)"
fi
echo "idle wake-ups: window $app_wake, tray only $tray_wake, hidden again $hidden_wake (goal 0)"
