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
#   TQ_BENCH_BEFORE=<git revision>   the program of that commit as well (built by bench/build.sh from
#                     its files, in build/bench/before/): the CPU use, the lag and what a user waits for
#                     are measured for both builds in turns in the same session, each row named by its
#                     build (TQCrossHair, TQCrossHair@<revision>)
#   TQ_BENCH_CPU_SECONDS   length of each CPU-use measurement, default 20
#   TQ_BENCH_CPU_ROUNDS    rounds of the CPU-use measurement (programs alternately), default 3
#   JOBS              parallel build jobs, default 2
#
# Everything is built first by bench/build.sh (make build-bench), which installs the Debian packages
# it needs and builds Google Benchmark and pixman for Windows from Debian's source packages. Every Wine
# run is inside a rig session, which brings the rig's Wine environment (tools/rig/env.sh). A step that
# fails says "bench: <step> failed (exit N), log: <path>" with the log's tail; the other benchmarks still
# run, the table is still printed, and the run ends with the failed steps named and a non-zero status.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/bench
wine=${TQ_BENCH_WINE:-1}
flags=("$@")
[ ${#flags[@]} -eq 0 ] && flags=(--benchmark_repetitions=3 --benchmark_min_time=0.2)
mkdir -p "$out"
rm -f "$out"/*.txt   # the summary reads only this run's outputs
# shellcheck source=steps.sh
. "$root/bench/steps.sh"

"$root/bench/build.sh"

# session RIG_DIR SECONDS COMMAND...: the command in a private rig session, bounded.
session() {
    local rig=$1 seconds=$2
    shift 2
    TQ_RIG_DIR="$rig" "$root/tools/rig/session.sh" timeout --kill-after=10 "$seconds" "$@"
}

# ---- native
echo "== native" >&2
run_step "native resize" "$out/native.txt" \
    "$out/native/SmoothResizeBench" --tq_label=native --benchmark_color=false "${flags[@]}"

# The pace on Windows' and Wine's timers, simulated (tests/support/PaceSim.h): the pace as it is beside
# the pace as it was, a row a case.
run_step "pace simulation" "$out/pace-sim.txt" "$out/native/PaceSimTable"

# ---- Windows, under Wine
wine_note=""
if [ "$wine" = 1 ]; then
    program=$out/program
    # The other build, when asked for: its rows are named by its revision.
    before_args=()
    before_env=()
    if [ -f "$program/before/TQCrossHair.exe" ]; then
        label="TQCrossHair@$(cat "$program/before/revision")"
        before_args=("$label=before\\TQCrossHair.exe")
        before_env=(TQ_BENCH_BEFORE_EXE="$program/before/TQCrossHair.exe" TQ_BENCH_BEFORE_LABEL="$label")
    fi
    echo "== wine" >&2
    run_step "Wine resize" "$out/wine.txt" session "$out/windows/rig" 900 \
        wine64 "$out/windows/SmoothResizeBench.exe" --tq_label=wine --benchmark_color=false "${flags[@]}"
    # The program's own paths in process under Wine: the tracking timer's tick and the zoom box paint
    # beside the screen capture alone (bench/wine/*.cpp); then its CPU use as a whole.
    echo "== wine, in process: tick and paint" >&2
    run_step "in-process tick and paint" "$out/wine-program.txt" session "$program/rig" 900 \
        wine64 "$program/wine_bench.exe" --benchmark_color=false "${flags[@]}"
    echo "== wine, the whole program's CPU use beside the floor of its design" >&2
    run_step "CPU use" "$out/cpu.txt" session "$program/rig" 3600 \
        env "${before_env[@]}" "$root/bench/cpu.sh" "$program/TQCrossHair.exe" "${TQ_BENCH_CPU_SECONDS:-20}"
    echo "== wine, the lines' lag behind the pointer beside the floor's" >&2
    run_step "lag behind the pointer" "$out/latency.txt" session "$program/rig" 900 \
        "$root/bench/latency.sh" "$program/TQLatency.exe" "${before_args[@]}"
    echo "== wine, what a user waits for: the start, the lines after a mode key, Esc with a hung host" >&2
    run_step "what a user waits for" "$out/stalls.txt" session "$program/rig" 900 \
        wine64 "$program/TQStalls.exe" "${before_args[@]}"
else
    wine_note="(no Wine run: TQ_BENCH_WINE=0)"
fi

# ---- the table
echo
"$root/bench/summary.sh" "$out"
[ -z "$wine_note" ] || echo "$wine_note"
if [ ${#bench_failed_steps[@]} -gt 0 ]; then
    printf 'bench: failed: %s\n' "${bench_failed_steps[@]}" >&2
    exit 1
fi
