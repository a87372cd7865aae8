#!/usr/bin/env bash
# Shows the crosshair. With a display ($DISPLAY), under Wine on it until the crosshair is closed (Esc, or
# run the program again). Without one, on a private virtual display: it waits until the crosshair is up,
# saves one screenshot per line mode (0 to 3) into build/screenshots/, prints their paths, and ends it.
#
#   run.sh BUILD_DIR [ARGS...]      ARGS are the crosshair's command-line words
set -euo pipefail
build=$(cd "$1" && pwd); shift
here=$(cd "$(dirname "$0")" && pwd)
exe=$build/TQCrossHair.exe
export PATH=/usr/lib/wine:$PATH
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ -n "${DISPLAY:-}" ] && [ -z "${TQ_RIG_ACTIVE:-}" ]; then
    # The user's own display, with a Wine prefix of this build (never ~/.wine).
    export WINEPREFIX=$("$here/prefix.sh" "$build/rig" default)
    exec wine64 "$exe" "$@"
fi

if [ -z "${TQ_RIG_ACTIVE:-}" ]; then
    export TQ_RIG_DIR=$build/rig
    exec "$here/session.sh" "$0" "$build" "$@"
fi

# Inside the private session: one screenshot per line mode, with the pointer in the middle.
shots=$build/screenshots
mkdir -p "$shots"
words=("$@")
for mode in 0 1 2 3; do
    args=("${words[@]}")
    if [ ${#args[@]} -lt 9 ]; then args=(x 2 1 255 "$mode" 1 1 0 0); fi
    xdotool mousemove 700 400 >/dev/null 2>&1 || true
    wine64 "$exe" "${args[@]}" &
    pid=$!
    sleep "${TQ_RUN_SETTLE:-3}"
    xdotool mousemove 702 402 >/dev/null 2>&1 || true
    sleep 0.5
    out=$shots/mode$mode.png
    import -window root "$out" 2>/dev/null || xwd -root -silent | convert xwd:- "$out"
    echo "screenshot: $out"
    # Starting the program again switches the running crosshair off.
    timeout 30 wine64 "$exe" || true
    timeout 30 tail --pid=$pid -f /dev/null || kill $pid 2>/dev/null || true
    [ ${#words[@]} -ge 9 ] && break
done
