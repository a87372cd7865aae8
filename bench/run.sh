#!/usr/bin/env bash
# Builds and runs the benchmarks: natively, and cross-compiled for Windows under Wine inside the rig's
# private session. Each program's output is kept in build/bench/*.txt; the run ends with one summary
# table made from those files (bench/summary.sh): the smooth resize per case and platform (the four
# speeds in output megapixels a second and the ratios fast/reference and fast/pixman), the medians of
# the tick, paint and capture benchmarks in process under Wine, the whole program's CPU use, and every
# other TABLE line of the outputs as it was written (the lag behind the pointer, and what a user waits
# for: the start, the lines after a mode key, Esc with a hung host).
#
#   bench/run.sh [Google Benchmark flags]        (make bench)
#
# Settings (environment):
#   TQ_BENCH_WINE=0   native only
#   TQ_BENCH_CPU_SECONDS   length of each CPU-use measurement, default 20
#   TQ_BENCH_CPU_ROUNDS    rounds of the CPU-use measurement (program and floor alternately), default 3
#   JOBS              parallel build jobs, default 2
#
# Installs the Debian packages it needs when they are missing, through tools/rig/install-deps.sh bench.
# For Windows, Google Benchmark and pixman are built from Debian's source packages (fetched once with a
# private apt configuration in the build tree; the machine's own apt sources are only read). Every Wine
# run is inside a rig session, which brings the rig's Wine environment (tools/rig/env.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/bench
jobs=${JOBS:-2}
wine=${TQ_BENCH_WINE:-1}
flags=("$@")
[ ${#flags[@]} -eq 0 ] && flags=(--benchmark_repetitions=3 --benchmark_min_time=0.2)
mkdir -p "$out"
rm -f "$out"/*.txt   # the summary reads only this run's outputs

# debian_source NAME: unpacks the upstream tarball of Debian's source package NAME into
# $out/debian-sources/NAME (once) and prints that folder. The tarball is checked against the package's
# .dsc, which apt checked against the signed index.
debian_source() {
    local name=$1 base=$out/debian-sources
    local dest=$base/$name
    if [ -f "$dest/.tq-ready" ]; then echo "$dest"; return 0; fi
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
        "${apt[@]}" update >"$base/update.log" 2>&1 || true
        touch "$base/.updated"
    fi
    # Only the tarballs are needed; a missing Debian diff does not matter.
    (cd "$base/files" && "${apt[@]}" source --download-only "$name" >"$base/$name.log" 2>&1) || true
    local dsc
    dsc=$(ls "$base/files/${name}"_*.dsc 2>/dev/null | sort | tail -n 1)
    [ -n "$dsc" ] || { echo "bench: no Debian source package $name (see $base/$name.log)" >&2; return 1; }
    local sum file
    read -r sum _ file < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$dsc" | grep -E '\.orig\.tar\.' | head -n 1)
    [ -n "${file:-}" ] && [ -f "$base/files/$file" ] || { echo "bench: $name: no upstream tarball" >&2; return 1; }
    echo "$sum  $base/files/$file" | sha256sum -c --quiet - >&2 || return 1
    rm -rf "$dest" && mkdir -p "$dest"
    tar -xf "$base/files/$file" -C "$dest" --strip-components=1
    touch "$dest/.tq-ready"
    echo "$dest"
}

# ---- native
"$root/tools/rig/install-deps.sh" bench
cmake -S "$root/bench" -B "$out/native" -DCMAKE_BUILD_TYPE=Release >"$out/native-configure.log" 2>&1 || {
    cat "$out/native-configure.log" >&2; exit 1; }
cmake --build "$out/native" -j"$jobs" --target SmoothResizeBench >"$out/native-build.log" 2>&1 || {
    cat "$out/native-build.log" >&2; exit 1; }
echo "== native" >&2
"$out/native/SmoothResizeBench" --tq_label=native --benchmark_color=false "${flags[@]}" | tee "$out/native.txt"

# ---- Windows, under Wine
wine_note=""
if [ "$wine" = 1 ]; then
    if benchmark_src=$(debian_source benchmark) && pixman_src=$(debian_source pixman); then
        pixman_root=$out/pixman-mingw
        if [ ! -f "$pixman_root/lib/libpixman-1.a" ]; then
            echo "bench: building pixman for MinGW (once)" >&2
            rm -rf "$out/pixman-build" && mkdir -p "$out/pixman-build"
            (cd "$out/pixman-build" &&
             "$pixman_src/configure" --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
                 --prefix="$pixman_root" --disable-shared --enable-static --disable-gtk --disable-libpng \
                 --disable-openmp &&
             make -j"$jobs" -C pixman && make -C pixman install) >"$out/pixman-build.log" 2>&1 || {
                cat "$out/pixman-build.log" >&2; exit 1; }
        fi
        cmake -S "$root/bench" -B "$out/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DTQ_BENCHMARK_SOURCE="$benchmark_src" -DTQ_PIXMAN_ROOT="$pixman_root" \
            >"$out/windows-configure.log" 2>&1 || { cat "$out/windows-configure.log" >&2; exit 1; }
        cmake --build "$out/windows" -j"$jobs" --target SmoothResizeBench >"$out/windows-build.log" 2>&1 || {
            cat "$out/windows-build.log" >&2; exit 1; }
        echo "== wine" >&2
        TQ_RIG_DIR="$out/windows/rig" "$root/tools/rig/session.sh" \
            timeout --kill-after=10 900 wine64 "$out/windows/SmoothResizeBench.exe" --tq_label=wine \
            --benchmark_color=false "${flags[@]}" | tr -d '\r' | tee "$out/wine.txt"

        # The program's own paths in process under Wine: the tracking timer's tick and the zoom box
        # paint beside the screen capture alone (bench/wine/*.cpp); then its CPU use as a whole.
        cmake -S "$root" -B "$out/program" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DTQ_BENCHMARK_SOURCE="$benchmark_src" \
            >"$out/program-configure.log" 2>&1 || { cat "$out/program-configure.log" >&2; exit 1; }
        cmake --build "$out/program" -j"$jobs" --target wine_bench TQCrossHair TQFloor TQLatency \
            TQHost TQBare TQStalls >"$out/program-build.log" 2>&1 || {
            cat "$out/program-build.log" >&2; exit 1; }
        echo "== wine, in process: tick and paint" >&2
        TQ_RIG_DIR="$out/program/rig" "$root/tools/rig/session.sh" \
            timeout --kill-after=10 900 wine64 "$out/program/wine_bench.exe" --benchmark_color=false \
            "${flags[@]}" | tr -d '\r' | tee "$out/wine-program.txt"
        echo "== wine, the whole program's CPU use beside the floor of its design" >&2
        TQ_RIG_DIR="$out/program/rig" "$root/tools/rig/session.sh" \
            timeout --kill-after=10 2400 "$root/bench/cpu.sh" "$out/program/TQCrossHair.exe" "${TQ_BENCH_CPU_SECONDS:-20}" |
            tee "$out/cpu.txt"
        echo "== wine, the lines' lag behind the pointer beside the floor's" >&2
        TQ_RIG_DIR="$out/program/rig" "$root/tools/rig/session.sh" \
            timeout --kill-after=10 600 wine64 "$out/program/TQLatency.exe" | tr -d '\r' | tee "$out/latency.txt"
        echo "== wine, what a user waits for: the start, the lines after a mode key, Esc with a hung host" >&2
        TQ_RIG_DIR="$out/program/rig" "$root/tools/rig/session.sh" \
            timeout --kill-after=10 600 wine64 "$out/program/TQStalls.exe" | tr -d '\r' | tee "$out/stalls.txt"
    else
        wine_note="(no Wine run: Debian's source packages of Google Benchmark or pixman could not be had)"
    fi
else
    wine_note="(no Wine run: TQ_BENCH_WINE=0)"
fi

# ---- the table
echo
"$root/bench/summary.sh" "$out"
[ -z "$wine_note" ] || echo "$wine_note"
