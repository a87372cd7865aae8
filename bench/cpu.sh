#!/usr/bin/env bash
# The crosshair's CPU use over a stretch of time, with the pointer still and with it moving, read from
# /proc: the program's own process, Wine's server of this session and the X server the session drew on.
# Runs inside a rig session (bench/run.sh starts one).
#
#   cpu.sh TQCrossHair.exe [SECONDS]        SECONDS per measurement, default 20
#
# One line per measurement: the case, then the percentage of one core for the program, wineserver and
# the X server. Cases: square zoom with the pointer still, square and smooth zoom with the pointer
# moving (about 60 moves a second, drawn by xdotool).
set -euo pipefail
[ -n "${TQ_RIG_ACTIVE:-}" ] || { echo "cpu.sh: runs inside a rig session" >&2; exit 2; }
exe=$1
seconds=${2:-20}
hz=$(getconf CLK_TCK)

# ticks PID: the user and system clock ticks the process has used so far (0 once it is gone).
ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }
    stat=${stat##*) }          # the fields after the command name, which may hold blanks
    read -r -a f <<<"$stat"
    echo $((f[11] + f[12]))    # utime and stime: fields 14 and 15 of the whole line
}

# The session's own wineserver: the one whose prefix is ours. Found only to be read, never to be stopped.
own_wineserver() {
    local p
    for p in $(pgrep -x 'wineserver(64)?' || true); do
        if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF -- "WINEPREFIX=$WINEPREFIX"; then
            echo "$p"; return
        fi
    done
    echo ""
}

measure() {
    local label=$1 args=$2 moving=$3
    xdotool mousemove 700 400 >/dev/null 2>&1 || true
    # shellcheck disable=SC2086
    wine64 "$exe" $args &
    local pid=$!
    sleep 4  # start-up and the first showing are not what is measured
    local server xserver
    server=$(own_wineserver)
    xserver=${TQ_RIG_X_PID:-}
    local p0 s0 x0 p1 s1 x1 t0 t1
    p0=$(ticks "$pid"); s0=$(ticks "${server:-0}"); x0=$(ticks "${xserver:-0}"); t0=$(date +%s%N)
    if [ "$moving" = 1 ]; then
        local end=$((SECONDS + seconds)) i=0
        while [ $SECONDS -lt $end ]; do
            xdotool mousemove $((600 + (i % 200))) $((300 + (i % 150))) >/dev/null 2>&1 || true
            i=$((i + 1))
            sleep 0.016
        done
    else
        sleep "$seconds"
    fi
    p1=$(ticks "$pid"); s1=$(ticks "${server:-0}"); x1=$(ticks "${xserver:-0}"); t1=$(date +%s%N)
    # Starting the program again switches the running crosshair off.
    timeout 30 wine64 "$exe" >/dev/null 2>&1 || true
    timeout 30 tail --pid="$pid" -f /dev/null || kill "$pid" 2>/dev/null || true
    awk -v l="$label" -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v hz="$hz" \
        -v ns=$((t1 - t0)) 'BEGIN {
            t = ns / 1e9
            printf "CPU %-28s program %5.1f %%   wineserver %5.1f %%   X server %5.1f %%\n", l,
                   100 * p / hz / t, 100 * s / hz / t, 100 * x / hz / t }'
}

# Zoom 2, the 240 box, both lines, width 1, cursor on, square or smooth zoom.
measure "still, square zoom" "x 2 1 255 2 1 1 0 0" 0
measure "moving, square zoom" "x 2 1 255 2 1 1 0 0" 1
measure "moving, smooth zoom" "x 2 1 255 2 1 1 0 1" 1
