#!/usr/bin/env bash
# Builds every benchmark program without running any (make build-bench; bench/run.sh builds through it
# first, and CI builds them the same way):
#
#   build/bench/native    SmoothResizeBench natively (Google Benchmark and pixman from Debian's packages),
#                         and the pace's simulation (PaceSimTable)
#   build/bench/windows   SmoothResizeBench for Windows (Google Benchmark and pixman built from Debian's
#                         source packages: fetched once with a private apt configuration in the build
#                         tree, the machine's own apt sources only read; pixman built once for MinGW)
#   build/bench/program   the program with its in-process benchmarks (wine_bench) and the programs that
#                         watch it from outside (TQLatency, TQStalls, the floor TQFloor, the bare start
#                         TQBare, the window under the moved pointer TQBackdrop, the host stand-in TQHost), Release
#   build/bench/program/before/TQCrossHair.exe   with TQ_BENCH_BEFORE=<git revision>: the program of
#                         that commit, built from its files (git archive) in build/bench/before/, so that
#                         make bench can run it beside this one
#
# Every step has a log in build/bench/; a failing step says "bench: <step> failed (exit N), log: <path>"
# with the log's tail (bench/steps.sh).
#
# Settings (environment):
#   TQ_BENCH_WINE=0      native only
#   TQ_BENCH_BEFORE      a git revision to build beside this tree's program (none: only this one)
#   JOBS                 parallel build jobs, default 2
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/bench
jobs=${JOBS:-2}
wine=${TQ_BENCH_WINE:-1}
before=${TQ_BENCH_BEFORE:-}
logs=$out/logs
mkdir -p "$out" "$logs"
# shellcheck source=steps.sh
. "$root/bench/steps.sh"

# debian_source NAME: unpacks the upstream tarball of Debian's source package NAME into
# $out/debian-sources/NAME (once). The tarball is checked against the package's .dsc, which apt
# checked against the signed index.
debian_source() {
    local name=$1 base=$out/debian-sources
    local dest=$base/$name
    if [ -f "$dest/.tq-ready" ]; then return 0; fi
    mkdir -p "$base/sources.list.d" "$base/lists/partial" "$base/cache/archives/partial" "$base/files"
    # The machine's Debian entries, as source entries.
    rm -f "$base/sources.list.d/"*
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$base/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^deb /deb-src /p' "$f" >"$base/sources.list.d/$(basename "$f").list"
    done
    local apt=(apt-get -q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$base/sources.list.d"
               -o "Dir::State::Lists=$base/lists" -o "Dir::Cache=$base/cache" -o "APT::Sandbox::User=$(id -un)")
    if [ ! -f "$base/.updated" ]; then
        "${apt[@]}" update || true
        touch "$base/.updated"
    fi
    # Only the tarballs are needed; a missing Debian diff does not matter.
    (cd "$base/files" && "${apt[@]}" source --download-only "$name") || true
    local dsc
    dsc=$(ls "$base/files/${name}"_*.dsc 2>/dev/null | sort | tail -n 1) || true
    [ -n "$dsc" ] || { echo "no Debian source package $name"; return 1; }
    local sum file
    read -r sum _ file < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$dsc" | grep -E '\.orig\.tar\.' | head -n 1) || true
    [ -n "${file:-}" ] && [ -f "$base/files/$file" ] || { echo "$name: no upstream tarball"; return 1; }
    echo "$sum  $base/files/$file" | sha256sum -c --quiet - || return 1
    rm -rf "$dest" && mkdir -p "$dest"
    tar -xf "$base/files/$file" -C "$dest" --strip-components=1
    touch "$dest/.tq-ready"
}

# pixman for MinGW, static, into $out/pixman-mingw (once).
build_pixman() {
    local src=$1 prefix=$2
    rm -rf "$out/pixman-build" && mkdir -p "$out/pixman-build"
    cd "$out/pixman-build"
    "$src/configure" --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix --prefix="$prefix" \
        --disable-shared --enable-static --disable-gtk --disable-libpng --disable-openmp
    make -j"$jobs" -C pixman
    make -C pixman install
}

# The program of another commit: its files (git archive) in $out/before/src, built in $out/before/build;
# its TQCrossHair.exe is copied to $out/program/before/ with the revision beside it.
build_before() {
    local rev=$1 src=$out/before/src build=$out/before/build
    local commit
    commit=$(git -C "$root" rev-parse --verify "$rev^{commit}")
    if [ ! -f "$src/.tq-commit" ] || [ "$(cat "$src/.tq-commit")" != "$commit" ]; then
        rm -rf "$src" && mkdir -p "$src"
        git -C "$root" archive "$commit" | tar -x -C "$src"
        echo "$commit" >"$src/.tq-commit"
    fi
    cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTQ_BUILD_TESTS=OFF
    cmake --build "$build" -j"$jobs" --target TQCrossHair
    mkdir -p "$out/program/before"
    cp "$build/TQCrossHair.exe" "$out/program/before/TQCrossHair.exe"
    git -C "$root" rev-parse --short "$commit" >"$out/program/before/revision"
}

step "install the packages" "$logs/install.log" "$root/tools/rig/install-deps.sh" bench

# ---- native
step "native configure" "$logs/native-configure.log" \
    cmake -S "$root/bench" -B "$out/native" -DCMAKE_BUILD_TYPE=Release
step "native build" "$logs/native-build.log" cmake --build "$out/native" -j"$jobs" --target SmoothResizeBench PaceSimTable

# ---- Windows
if [ "$wine" = 1 ]; then
    step "Debian source of Google Benchmark" "$logs/source-benchmark.log" debian_source benchmark
    step "Debian source of pixman" "$logs/source-pixman.log" debian_source pixman
    benchmark_src=$out/debian-sources/benchmark
    pixman_src=$out/debian-sources/pixman
    pixman_root=$out/pixman-mingw
    if [ ! -f "$pixman_root/lib/libpixman-1.a" ]; then
        echo "bench: building pixman for MinGW (once)" >&2
        step "pixman for MinGW" "$logs/pixman-build.log" build_pixman "$pixman_src" "$pixman_root"
    fi
    step "Windows configure" "$logs/windows-configure.log" \
        cmake -S "$root/bench" -B "$out/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTQ_BENCHMARK_SOURCE="$benchmark_src" -DTQ_PIXMAN_ROOT="$pixman_root"
    step "Windows build" "$logs/windows-build.log" \
        cmake --build "$out/windows" -j"$jobs" --target SmoothResizeBench
    # The program's own paths in process under Wine, and the programs that watch it from outside.
    step "program configure" "$logs/program-configure.log" \
        cmake -S "$root" -B "$out/program" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTQ_BENCHMARK_SOURCE="$benchmark_src"
    step "program build" "$logs/program-build.log" \
        cmake --build "$out/program" -j"$jobs" --target wine_bench TQCrossHair TQFloor TQLatency TQHost TQBare TQStalls \
        TQBackdrop
    rm -rf "$out/program/before"
    if [ -n "$before" ]; then
        step "the program of $before" "$logs/before-build.log" build_before "$before"
    fi
fi
echo "bench: built in $out" >&2
