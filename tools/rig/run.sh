#!/usr/bin/env bash
# Shows the crosshair. With a display ($DISPLAY), under Wine on it until the crosshair is closed (Esc, or
# run the program again); with TQ_SCENE=1 over the made-up desktop of TQScene.exe, which goes with it.
# Without a display, on a private virtual display over the made-up desktop (TQ_SCENE=0 leaves it out):
# it saves one screenshot per line mode (0 to 3) into BUILD_DIR/screenshots/, prints their paths, and
# ends the crosshair.
#
#   run.sh BUILD_DIR [ARGS...]      ARGS are the crosshair's command-line words
set -euo pipefail
build=$(cd "$1" && pwd); shift
here=$(cd "$(dirname "$0")" && pwd)
exe=$build/TQCrossHair.exe
# shellcheck source=env.sh
. "$here/env.sh"
# shellcheck source=demo.sh
. "$here/demo.sh"

if [ -n "${DISPLAY:-}" ] && [ -z "${TQ_RIG_ACTIVE:-}" ]; then
    # The user's own display, with a Wine prefix of this build (never ~/.wine).
    export WINEPREFIX=$("$here/prefix.sh" "$build/rig" default)
    if [ "${TQ_SCENE:-0}" != 1 ]; then exec wine64 "$exe" "$@"; fi
    trap scene_stop EXIT
    trap 'exit 130' INT TERM
    scene_start
    wine64 "$exe" "$@"
    exit 0
fi

if [ -z "${TQ_RIG_ACTIVE:-}" ]; then
    export TQ_RIG_DIR=$build/rig
    exec "$here/session.sh" "$0" "$build" "$@"
fi

# Inside the private session: one screenshot per line mode, with the pointer on the notes window, where
# small text of both weights meets the checkboxes' sharp edges.
shots=$build/screenshots
mkdir -p "$shots"
[ "${TQ_SCENE:-1}" = 0 ] || scene_start
if [ $# -ge 9 ]; then
    pointer 560 160
    crosshair_start "$@"
    pointer 600 190
    shot "$shots/screenshot.png"
    echo "screenshot: $shots/screenshot.png"
    crosshair_stop
else
    mode_shots "$shots" 600 190
fi
scene_stop
