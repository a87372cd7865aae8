#!/usr/bin/env bash
# Builds the libFuzzer targets natively with clang (build/fuzz) and runs each for a set time, starting
# from the seed corpus in fuzz/corpus/<target>/ and the corpus that earlier runs grew in
# build/fuzz/corpus/<target>/. Prints each target's executions, executions a second and findings, and the
# executions this build folder has run in all; a finding (crash, leak, time-out, failed check) is kept in
# build/fuzz/findings/<target>/ and makes the script fail.
#
#   fuzz/run.sh [SECONDS] [TARGET...]   seconds a target (default 60; `make fuzz FUZZ_SECONDS=600`),
#                                       and the targets (default: all)
#
# The fuzzers run at the lowest priority (nice 19): the machine is shared. A starved process can take
# seconds over an input that takes microseconds, so only an input that runs a whole minute counts as a
# time-out.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
targets=(command_line copydata)
[ $# -gt 1 ] && targets=("${@:2}")

tools/rig/install-deps.sh fuzz
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"${JOBS:-2}" >/dev/null

status=0
printf '%-18s %14s %10s %9s %16s\n' target executions exec/s findings "in all (no find.)"
for t in "${targets[@]}"; do
    corpus=$build/corpus/$t findings=$build/findings/$t log=$build/$t.log
    mkdir -p "$corpus" "$findings"
    touch "$build/$t.start"  # findings of earlier runs stay, but only this run's count
    rc=0
    nice -n 19 "$build/fuzz_$t" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    found=$(find "$findings" -type f -newer "$build/$t.start" | wc -l)
    [ "$rc" -ne 0 ] && [ "$found" -eq 0 ] && found=1
    total=0
    [ -f "$build/$t.total" ] && total=$(cat "$build/$t.total")
    if [ "$found" -eq 0 ]; then
        total=$((total + ${runs:-0}))
        echo "$total" >"$build/$t.total"
    fi
    printf '%-18s %14s %10s %9s %16s\n' "fuzz_$t" "${runs:-?}" "${rate:-?}" "$found" "$total"
    if [ "$found" -ne 0 ]; then
        status=1
        echo "  finding in $findings (log: $log):" >&2
        grep -m5 -E 'ERROR|finding:|runtime error|SUMMARY' "$log" >&2 || tail -20 "$log" >&2
    fi
done
exit $status
