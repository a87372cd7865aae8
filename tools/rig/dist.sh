#!/usr/bin/env bash
# The release (make dist): a zip for Windows users with the program, the host stand-in and its scene,
# the README as text and the licence, and its SHA-256 sum beside it. Then a check: the zip is unpacked
# into a folder of its own outside the build tree and its TQCrossHair.exe started from there under Wine,
# in a private rig session; it must come up, answer the host stand-in of the same zip and end on
# "TQQuitNow" with exit code 0.
#
#   dist.sh BUILD_DIR OUT_DIR          prints the zip's path, size, SHA-256 and the program's imports
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/tools/rig
# shellcheck source=env.sh
. "$here/env.sh"
# shellcheck source=pack.sh
. "$here/pack.sh"

# Inside the session: the check of an unpacked copy, named by its folder.
if [ -n "${TQ_RIG_ACTIVE:-}" ] && [ "${TQ_DIST_CHECK:-}" = 1 ]; then
    cd "$TQ_DIST_FOLDER"
    wine64 ./TQCrossHair.exe &
    pid=$!
    up=0
    for _ in $(seq 60); do
        if timeout 10 wine64 ./TQHost.exe send TQDistHello >/dev/null 2>&1; then up=1; break; fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    [ $up = 1 ] || { echo "dist: the zip's TQCrossHair.exe did not come up" >&2; kill "$pid" 2>/dev/null; exit 1; }
    timeout 30 wine64 ./TQHost.exe send TQQuitNow >/dev/null 2>&1
    status=0
    timeout 30 tail --pid="$pid" -f /dev/null || { echo "dist: it did not end on TQQuitNow" >&2; exit 1; }
    wait "$pid" || status=$?
    [ "$status" = 0 ] || { echo "dist: it ended with exit code $status" >&2; exit 1; }
    exit 0
fi

name=TQCrossHair-$(pack_version "$root")-win64
for exe in TQCrossHair TQHost TQScene; do
    [ -f "$build/$exe.exe" ] || { echo "dist: $build/$exe.exe is missing (make build-windows)" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
for exe in TQCrossHair TQHost TQScene; do
    pack_strip "$root" "$build/$exe.exe" "$stage/$name/$exe.exe"
done
cp "$root/README.md" "$stage/$name/README.txt"
cp "$root/LICENSE" "$stage/$name/LICENSE.txt"
pack_zip "$root" "$stage" "$name" "$out"
zip=$out/$name.zip

# The check, on a copy unpacked from the zip itself.
unpacked=$(mktemp -d)
trap 'rm -rf "$stage" "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
TQ_RIG_ACTIVE= TQ_RIG_DIR=$build/rig TQ_DIST_CHECK=1 TQ_DIST_FOLDER=$unpacked/$name \
    "$here/session.sh" "$0" "$build" "$out"

echo "zip: $zip ($(stat -c %s "$zip") bytes)"
echo "sha256: $(cut -d' ' -f1 "$zip.sha256")"
echo "TQCrossHair.exe: $(stat -c %s "$stage/$name/TQCrossHair.exe") bytes, imports" \
    $(x86_64-w64-mingw32-objdump -p "$stage/$name/TQCrossHair.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "checked: the zip's TQCrossHair.exe ran under Wine from a folder of its own and ended on TQQuitNow"
