#!/usr/bin/env bash
# TQLatency with its X mover: one `xdotool -` that reads its commands from a pipe for the whole run
# (one xdotool process per move loses moves on a busy machine), started before the benchmark and
# stopped by its PID after it. Runs inside a rig session (bench/run.sh starts one).
#
#   latency.sh TQLatency.exe [ARGS...]      ARGS go to TQLatency (bench/floor/Latency.cpp)
set -euo pipefail
[ -n "${TQ_RIG_ACTIVE:-}" ] || { echo "latency.sh: runs inside a rig session" >&2; exit 2; }
exe=$1
shift
work=$(mktemp -d)
pipe=$work/x-mover
mover=""
cleanup() {
    exec 7>&- 2>/dev/null || true
    if [ -n "$mover" ]; then
        kill "$mover" 2>/dev/null || true
        timeout 10 tail --pid="$mover" -f /dev/null 2>/dev/null || kill -9 "$mover" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$pipe"
xdotool - <"$pipe" >"$work/xdotool.log" 2>&1 &
mover=$!
# Held open here for the whole run, so that the mover never reads the end of its input in between.
exec 7>"$pipe"
# The pipe as Wine names it: the Unix root is drive Z:.
wine64 "$exe" --x-mover "Z:${pipe//\//\\}" "$@"
