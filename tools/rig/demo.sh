# The steps that show the crosshair at work, shared by run.sh (make run) and screenshots.sh
# (make screenshots): the made-up desktop under it (TQScene.exe), the crosshair, the pointer, the hotkeys
# and pictures of the screen. Sourced, with $build naming the Windows build folder. Inside a rig session
# every program runs on the session's own X server and Wine prefix. Every wait is bounded; the programs
# started here are stopped by their PIDs or by their own protocol.

im_convert=/usr/bin/convert   # ImageMagick's, by its full path
demo_scene_pid=""
demo_crosshair_pid=""

# demo_gone PID SECONDS: true once the process has ended, false when it still runs after SECONDS.
demo_gone() { timeout "$2" tail --pid="$1" -f /dev/null 2>/dev/null; }

# scene_start: shows the made-up desktop on every monitor and waits until it is painted.
scene_start() {
    local log
    log=$(mktemp)
    wine64 "$build/TQScene.exe" >"$log" 2>&1 &
    demo_scene_pid=$!
    for _ in $(seq 150); do
        if grep -q '^ready' "$log"; then rm -f "$log"; sleep 0.5; return 0; fi
        kill -0 "$demo_scene_pid" 2>/dev/null || break
        sleep 0.2
    done
    echo "demo: the scene did not come up:" >&2; cat "$log" >&2; rm -f "$log"
    return 1
}

scene_stop() {
    [ -n "$demo_scene_pid" ] || return 0
    timeout 30 wine64 "$build/TQScene.exe" close >/dev/null 2>&1 || true
    demo_gone "$demo_scene_pid" 20 || kill "$demo_scene_pid" 2>/dev/null || true
    demo_scene_pid=""
}

# crosshair_start WORDS...: starts the crosshair with these command-line words and waits until its
# controller window answers a text (one that is not a command, so it has no effect), then a moment for
# the first paint.
crosshair_start() {
    wine64 "$build/TQCrossHair.exe" "$@" &
    demo_crosshair_pid=$!
    for _ in $(seq 60); do
        if timeout 10 wine64 "$build/TQHost.exe" send TQDemoHello >/dev/null 2>&1; then
            sleep "${TQ_RUN_SETTLE:-1}"
            return 0
        fi
        kill -0 "$demo_crosshair_pid" 2>/dev/null || break
        sleep 0.5
    done
    echo "demo: the crosshair did not come up ($*)" >&2
    return 1
}

crosshair_stop() {
    [ -n "$demo_crosshair_pid" ] || return 0
    timeout 30 wine64 "$build/TQHost.exe" send TQQuitNow >/dev/null 2>&1 || true
    demo_gone "$demo_crosshair_pid" 30 || kill "$demo_crosshair_pid" 2>/dev/null || true
    demo_crosshair_pid=""
}

# pointer X Y: moves the pointer and gives the tracking timer time to follow.
demo_x=0
demo_y=0
pointer() {
    demo_x=$1 demo_y=$2
    xdotool mousemove "$1" "$2" >/dev/null 2>&1 || true
    sleep "${TQ_DEMO_STEP:-0.4}"
}

# press KEYS: presses a key combination as a user would (SendInput), e.g. ctrl+shift+v.
press() { timeout 30 wine64 "$build/TQScene.exe" press "$1" >/dev/null 2>&1; sleep 0.6; }

# host_send TEXT: sends a text to the crosshair as the host does, e.g. TQPauCont.
host_send() { timeout 30 wine64 "$build/TQHost.exe" send "$1" >/dev/null 2>&1; sleep 0.6; }

# shot FILE [SCALE]: a picture of the whole screen. The X server's pictures leave the pointer out; an
# arrow is drawn back with its tip where the pointer is (SCALE 1.5 at 144 dpi).
shot() {
    local file=$1 scale=${2:-1} raw
    raw=$(mktemp --suffix=.xwd)
    import -window root "$raw"
    "$im_convert" "$raw" -fill white -stroke black -strokewidth 1 +antialias \
        -draw "translate $demo_x,$demo_y scale $scale,$scale polygon 0,0 0,16 4,12 7,19 9,18 6,11 11,11" \
        "$file"
    rm -f "$raw"
}

# mode_shots DIR X Y: one picture per line mode, DIR/mode0.png to mode3.png, with the pointer at (X, Y):
# zoom 2, the 240 box, red lines one pixel wide, the cursor left out of the magnifier so that its marks
# show.
mode_shots() {
    local dir=$1 x=$2 y=$3 mode
    for mode in 0 1 2 3; do
        pointer $((x - 40)) $((y - 30))
        crosshair_start x 2 1 255 "$mode" 1 0 0 0
        pointer "$x" "$y"
        shot "$dir/mode$mode.png"
        echo "screenshot: $dir/mode$mode.png"
        crosshair_stop
    done
}
