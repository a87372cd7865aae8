#!/usr/bin/env bash
# The test bundle (make test-bundle): build/dist/TQCrossHair-<version>-tests-win64.zip, beside the
# release zip and made the same way (pack.sh), with its SHA-256 sum. It holds one folder with every
# program and library the build makes for Windows outside the benchmarks (the program, the host
# stand-in, the scene, the test programs and whatever they start: runtime-files.txt, written by
# CMake), stripped, and run-tests.cmd, which runs each test program that a test of the build runs
# (CTestTestfile.cmake) through TQTestRun.exe. Unpacked anywhere on Windows, run-tests.cmd runs them.
# Beside it the measurement kit: measure.cmd, its driver TQMeasure.exe and the benchmark programs it
# runs (kit-files.txt, written by bench/CMakeLists.txt).
#
#   test-bundle.sh BUILD_DIR OUT_DIR        prints the zip's path, size and SHA-256
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=pack.sh
. "$root/tools/rig/pack.sh"

name=TQCrossHair-$(pack_version "$root")-tests-win64
files=$build/runtime-files.txt
kit_files=$build/kit-files.txt
[ -f "$files" ] && [ -f "$kit_files" ] && [ -f "$build/CTestTestfile.cmake" ] ||
    { echo "test-bundle: $build is not a configured Windows build with its tests (make build-windows)" >&2; exit 1; }

# The test programs: every Windows program of this build that one of its tests runs, in the order of
# the tests, each once (a test that runs one with a filter in a session of another kind adds nothing).
mapfile -t programs < <(grep -o '"[^"]*\.exe"' "$build/CTestTestfile.cmake" | tr -d '"' | awk '!seen[$0]++')
[ ${#programs[@]} -gt 0 ] || { echo "test-bundle: no test runs a Windows program in $build" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
while IFS= read -r file; do
    [ -n "$file" ] || continue
    [ -f "$file" ] || { echo "test-bundle: $file is missing (make build-windows)" >&2; exit 1; }
    case "$file" in
        "$build"/*) relative=${file#"$build"/} ;;
        *) echo "test-bundle: $file lies outside the build folder" >&2; exit 1 ;;
    esac
    mkdir -p "$(dirname "$stage/$name/$relative")"
    pack_strip "$root" "$file" "$stage/$name/$relative"
done < <(cat "$files" "$kit_files")

names=()
for program in "${programs[@]}"; do
    relative=${program#"$build"/}
    [ -f "$stage/$name/$relative" ] ||
        { echo "test-bundle: the test program $program is not among $files" >&2; exit 1; }
    names+=("${relative//\//\\}")
done
# A batch file for cmd.exe: Windows line ends.
sed -e "s|@TQ_TEST_PROGRAMS@|${names[*]}|" -e 's/$/\r/' "$root/tools/testrun/run-tests.cmd" \
    >"$stage/$name/run-tests.cmd"
sed -e 's/$/\r/' "$root/bench/kit/measure.cmd" >"$stage/$name/measure.cmd"

pack_zip "$root" "$stage" "$name" "$out"
zip=$out/$name.zip
echo "zip: $zip ($(stat -c %s "$zip") bytes)"
echo "sha256: $(cut -d' ' -f1 "$zip.sha256")"
echo "test programs: ${names[*]}"
