#!/usr/bin/env bash
# Runs a command inside a private test session: an X server of its own on a free display and a Wine
# prefix of its own inside the build tree. Nothing touches the user's display or ~/.wine. Every process
# the session starts is stopped by its PID (the X servers) or through its own prefix's server (Wine),
# also when the command fails or hangs; every wait is bounded.
#
#   TQ_RIG_DIR=<build>/rig session.sh COMMAND [ARGS...]
#
# Settings (environment):
#   TQ_RIG_PREFIX   default | dpi144 | dual | bundle   which prefix: the plain one, one at 144 dpi, one set
#                   up for two monitors (Xephyr with Xinerama on top of the private Xvfb), or the plain
#                   settings in a prefix of their own (tools/rig/prefix.sh)
#   TQ_RIG_SCREEN   the Xvfb screen, default 1920x1080x24
#   TQ_RIG_DUAL     with TQ_RIG_PREFIX=dual: the two Xephyr screens, default "800x600 640x480"
set -euo pipefail

rig_dir=${TQ_RIG_DIR:?TQ_RIG_DIR names the rig folder inside the build tree}
kind=${TQ_RIG_PREFIX:-default}
screen=${TQ_RIG_SCREEN:-1920x1080x24}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$rig_dir"

# shellcheck source=env.sh
. "$here/env.sh"

pids=()
prefix=""
command_pid=""
cleanup() {
    set +e
    [ -n "$command_pid" ] && kill "$command_pid" 2>/dev/null
    if [ -n "$prefix" ] && [ -d "$prefix" ]; then
        WINEPREFIX="$prefix" timeout 20 wineserver -k >/dev/null 2>&1
        WINEPREFIX="$prefix" timeout 20 wineserver -w >/dev/null 2>&1
    fi
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
    done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# start_x SERVER ARGS...: starts an X server that picks a free display itself, records its PID for the
# clean-up and sets x_display to its display number. Not run in a subshell, so that the PID is kept.
x_display=""
start_x() {
    local fifo="$rig_dir/displayfd.$$.$RANDOM"
    rm -f "$fifo"; mkfifo "$fifo"
    "$@" -displayfd 3 3>"$fifo" >/dev/null 2>&1 &
    pids+=($!)
    x_display=""
    # The server writes its display number once it listens; bounded by the read's timeout.
    if ! read -r -t 20 x_display <"$fifo"; then
        rm -f "$fifo"; echo "session: the X server did not start: $*" >&2; exit 1
    fi
    rm -f "$fifo"
}

start_x Xvfb -screen 0 "$screen" -nolisten tcp -noreset
export DISPLAY=":$x_display"
if [ "$kind" = dual ]; then
    read -r -a screens <<<"${TQ_RIG_DUAL:-800x600 640x480}"
    xephyr_args=(Xephyr +xinerama -ac -noreset -nolisten tcp)
    for s in "${screens[@]}"; do xephyr_args+=(-screen "$s"); done
    start_x "${xephyr_args[@]}"
    export DISPLAY=":$x_display"
fi
# The X server that DISPLAY names, for commands that measure it, and all the session's X servers.
export TQ_RIG_X_PID=${pids[-1]}
export TQ_RIG_X_PIDS="${pids[*]}"

prefix=$("$here/prefix.sh" "$rig_dir" "$kind")
export WINEPREFIX=$prefix
export TQ_RIG_ACTIVE=1
# In the background and waited for, so that a signal to the session reaches the clean-up at once
# instead of after the command. Its status is the session's.
"$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
