#!/usr/bin/env bash
# Both programs given command lines they cannot start with: each ends with status 1 and one line
# on stderr that names the problem, never an abort or a stack of messages.
set -uo pipefail
vantrel=$1
ctl=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run"
mkdir -p "$work/run" && chmod 700 "$work/run"
printf 'a file\n' > "$work/file"

failures=0
# expect PROGRAM FRAGMENT ARGS...: status 1, a single stderr line holding FRAGMENT.
expect() {
    local program=$1 fragment=$2
    shift 2
    local err status
    err=$(timeout 20 "$program" "$@" 2>&1 >/dev/null)
    status=$?
    local lines
    lines=$(printf '%s' "$err" | grep -c '')
    if [[ $status -ne 1 || $lines -ne 1 || $err != *"$fragment"* ]]; then
        printf 'FAIL: %s %s\n  status %s (want 1), %s lines (want 1): %s\n' \
            "$(basename "$program")" "$*" "$status" "$lines" "$err"
        failures=$((failures + 1))
    fi
}

for program in "$vantrel" "$ctl"; do
    command=()
    [[ $program == "$ctl" ]] && command=(profiles)
    expect "$program" "--home needs a folder" --home "" "${command[@]}"
    expect "$program" "$work/file\": Not a directory" --home "$work/file" "${command[@]}"
    expect "$program" "$work/file/sub\": Not a directory" --home "$work/file/sub" "${command[@]}"
    expect "$program" "cannot keep settings in \"/proc/vantrel-home\"" \
        --home /proc/vantrel-home "${command[@]}"
done

if [[ $failures -ne 0 ]]; then
    echo "$failures bad command lines were not refused cleanly"
    exit 1
fi
echo "every bad command line was refused with one line and status 1"
