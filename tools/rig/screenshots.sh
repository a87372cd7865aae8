#!/usr/bin/env bash
# Makes the pictures of the README again (make screenshots), each over the made-up desktop of
# TQScene.exe in a private rig session of its kind:
#
#   mode0.png .. mode3.png   one per line mode (1920 x 1080, zoom 2, the 240 box)
#   zoom4.png                the zoom area at zoom 4 (the 400 box), square pixels and smooth side by side
#   paused.png               paused on a corner of the ruler's box, the pointer on the opposite corner: the
#                            frozen lines, and the magnifier with the offset in its readout
#   demo.gif                 the pointer travelling in mode 2 with the lines following and the magnifier
#                            fleeing, then a mode change by hotkey and the column fleeing
#   dual.png                 two monitors (800 x 600 and 640 x 480), the pointer on the second
#   dpi144.png               the screen at 144 dpi
#
#   screenshots.sh BUILD_DIR DOCS_DIR [PART...]     PART: default, dual, dpi144 (all when none is named)
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
docs=$(cd "$2" && pwd)
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=env.sh
. "$here/env.sh"
# shellcheck source=demo.sh
. "$here/demo.sh"

if [ -z "${TQ_RIG_ACTIVE:-}" ]; then
    export TQ_RIG_DIR=$build/rig
    parts=("$@")
    [ ${#parts[@]} -gt 0 ] || parts=(default dual dpi144)
    for part in "${parts[@]}"; do
        TQ_RIG_PREFIX=$part "$here/session.sh" "$0" "$build" "$docs" "$part"
    done
    exit 0
fi

part=$1
work=$build/screenshots/work-$part
rm -rf "$work" && mkdir -p "$work"
trap 'crosshair_stop; scene_stop' EXIT

# crop IN GEOMETRY OUT: a part of a picture, at its own size.
crop() { "$im_convert" "$1" -crop "$2" +repage "$3"; }

# side_by_side OUT IN...: the pictures in a row, 12 pixels apart, on a transparent ground.
side_by_side() {
    local out=$1 first=1 args=()
    shift
    for picture in "$@"; do
        [ $first = 1 ] || args+=(-size 12x1 xc:none)
        args+=("$picture")
        first=0
    done
    "$im_convert" -background none "${args[@]}" -gravity north +append "$out"
}

# The animated picture: frames of the screen at half size (the pointer's arrow drawn twice as large, so
# that it keeps its size), each with its delay in hundredths of a second.
frames=()
frame_files=()
frame() {
    local file
    file=$work/frame-$(printf %03d ${#frame_files[@]}).png
    shot "$work/full.png" 2
    "$im_convert" "$work/full.png" -filter Triangle -resize 50% "$file"
    frames+=(-delay "$1" "$file")
    frame_files+=("$file")
}
# travel X Y STEPS [DELAY]: moves the pointer to (X, Y) in STEPS even steps, a frame after each.
travel() {
    local x0=$demo_x y0=$demo_y i
    for ((i = 1; i <= $3; i++)); do
        pointer $((x0 + ($1 - x0) * i / $3)) $((y0 + ($2 - y0) * i / $3))
        frame "${4:-15}"
    done
}

case "$part" in
    default)
        scene_start
        mode_shots "$docs" 600 190

        # Square pixels and smooth zoom of the same spot: the lower half of the ruler's circle, one pixel
        # wide, with its small label.
        for smooth in 0 1; do
            pointer 1100 140
            crosshair_start x 4 3 255 2 1 0 0 "$smooth"
            pointer 1140 169
            shot "$work/zoom$smooth.png"
            crosshair_stop
            # The zoom area of the 400 box (400 x 320) at home in the bottom-right corner, inside its frame.
            crop "$work/zoom$smooth.png" 400x320+1518+638 "$work/zoom$smooth-area.png"
        done
        side_by_side "$docs/zoom4.png" "$work/zoom0-area.png" "$work/zoom1-area.png"
        echo "screenshot: $docs/zoom4.png"

        # Paused on the top-left corner of the ruler's blue box, the pointer then on its bottom-right
        # corner, 100 pixels right of and 60 below it.
        pointer 940 90
        crosshair_start x 2 1 255 2 1 0 0 0
        pointer 965 104
        host_send TQPauCont
        pointer 1015 134
        pointer 1065 164
        shot "$work/paused.png"
        crosshair_stop
        crop "$work/paused.png" 560x380+900+16 "$work/paused-ruler.png"
        crop "$work/paused.png" 244x284+1676+796 "$work/paused-magnifier.png"
        side_by_side "$docs/paused.png" "$work/paused-ruler.png" "$work/paused-magnifier.png"
        echo "screenshot: $docs/paused.png"

        # The moving picture: mode 2 with lines two pixels wide (one at half size).
        pointer 560 160
        crosshair_start x 2 1 255 2 2 0 0 0
        pointer 600 190
        frame 100
        travel 1250 560 4
        travel 1640 780 3
        frame 100
        travel 700 420 4
        travel 230 220 3
        frame 100
        press ctrl+shift+v
        frame 120
        travel 1100 420 4
        travel 1650 480 3
        frame 150
        crosshair_stop
        # An ordered dither to a fixed palette of 6 levels a channel: smooth gradients, and what stands
        # still stays the same from frame to frame, so that each frame stores only what changed.
        "$im_convert" -loop 0 "${frames[@]}" -ordered-dither o4x4,6 -layers OptimizeTransparency "$docs/demo.gif"
        echo "animation: $docs/demo.gif ($(($(stat -c %s "$docs/demo.gif") / 1024)) KB, ${#frame_files[@]} frames)"
        ;;
    dual)
        # Xephyr's two screens: (0, 0, 800, 600) and (800, 0, 1440, 480). The part of the 1440 x 600
        # picture that belongs to no monitor is shown grey.
        scene_start
        pointer 980 150
        crosshair_start x 2 1 255 2 1 0 0 0
        pointer 1020 170
        shot "$work/dual.png"
        crosshair_stop
        "$im_convert" "$work/dual.png" -fill '#505050' -stroke none -draw "rectangle 800,480 1439,599" "$docs/dual.png"
        echo "screenshot: $docs/dual.png"
        ;;
    dpi144)
        scene_start
        pointer 860 250
        crosshair_start x 2 1 255 2 1 0 0 0
        pointer 900 285
        shot "$docs/dpi144.png" 1.5
        crosshair_stop
        echo "screenshot: $docs/dpi144.png"
        ;;
    *) echo "screenshots: unknown part $part" >&2; exit 2 ;;
esac
scene_stop
