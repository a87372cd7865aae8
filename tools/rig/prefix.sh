#!/usr/bin/env bash
# Prints the path of a ready Wine prefix of the given kind inside the rig folder, making it first when
# needed (once; later sessions reuse it). Kinds: default, dpi144 (the screen at 144 dpi), dual (set up
# for the two monitors of a Xephyr with Xinerama), bundle (the default settings apart, for the test
# bundle's run beside a session of the default prefix). The others are copies of the default one.
#
# Every prefix has Wine's own Tahoma (Debian's fonts-wine) in its windows/Fonts, the font the program
# asks for: Debian's Wine does not find it where the package puts it, and would draw every Tahoma text
# in DejaVu Sans instead, which is wider. A prefix is ready when its .tq-ready marker holds this
# script's prefix_version; one made by an older rig is made again.
#
#   prefix.sh RIG_DIR KIND        (DISPLAY must name the session's X server)
set -euo pipefail
rig_dir=$1
kind=${2:-default}
# shellcheck source=env.sh
. "$(dirname "$0")/env.sh"

prefix_version="2 (Tahoma)"
fonts=/usr/share/wine/fonts
ready() { [ "$(cat "$1/.tq-ready" 2>/dev/null)" = "$prefix_version" ]; }

reg_add() { # KEY NAME TYPE VALUE
    WINEPREFIX="$prefix" timeout 60 wine64 reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1
}
settle() { # writes the registry out and stops this prefix's server
    WINEPREFIX="$prefix" timeout 30 wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" timeout 30 wineserver -w >/dev/null 2>&1 || true
}

exec 9>"$rig_dir/prefix.lock"
flock -w 300 9

base=$rig_dir/prefix-default
if ! ready "$base"; then
    for f in tahoma.ttf tahomabd.ttf; do
        [ -f "$fonts/$f" ] || { echo "rig: $fonts/$f is missing (tools/rig/install-deps.sh test installs fonts-wine)" >&2; exit 1; }
    done
    rm -rf "$base"
    prefix=$base
    echo "rig: making the Wine prefix (once, about 20 s)" >&2
    WINEPREFIX="$base" timeout 180 wine64 wineboot -i >/dev/null 2>&1
    # Without a window manager Wine otherwise waits about 2 s on every hide of a shown window.
    reg_add 'HKCU\Software\Wine\X11 Driver' Managed REG_SZ N
    reg_add 'HKCU\Software\Wine\X11 Driver' Decorated REG_SZ N
    cp "$fonts/tahoma.ttf" "$fonts/tahomabd.ttf" "$base/drive_c/windows/Fonts/"
    settle
    echo "$prefix_version" >"$base/.tq-ready"
fi

prefix=$rig_dir/prefix-$kind
if [ "$kind" != default ] && ! ready "$prefix"; then
    rm -rf "$prefix"
    cp -a "$base" "$prefix"
    rm -f "$prefix/.tq-ready"
    case "$kind" in
        dpi144) reg_add 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD 144 ;;
        dual)
            reg_add 'HKCU\Software\Wine\X11 Driver' UseXRandR REG_SZ N
            reg_add 'HKCU\Software\Wine\X11 Driver' UseXVidMode REG_SZ N ;;
        bundle) ;;  # the default settings, in a prefix (and a Wine server) of its own
        *) echo "prefix.sh: unknown kind $kind" >&2; exit 2 ;;
    esac
    settle
    echo "$prefix_version" >"$prefix/.tq-ready"
fi
echo "$prefix"
