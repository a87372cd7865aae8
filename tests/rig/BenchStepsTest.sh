#!/usr/bin/env bash
# The steps of make bench (bench/steps.sh): a build step that fails ends the script with the command's
# status after one line naming the step and its log, and the log's last lines; a benchmark that fails
# is named the same way and recorded, and the run goes on; steps that pass print nothing of their own.
#
#   BenchStepsTest.sh STEPS_SH
set -uo pipefail
steps=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A build step that fails: status 53 from a shell function; its first error on the error stream, though
# a parallel build wrote many lines after it, and its log's tail.
output=$(bash -c '
    set -euo pipefail
    . "$1"
    broken() {
        echo "compiling a.cpp"; echo "a.cpp:3: error: no such member"
        for i in $(seq 40); do echo "compiling b$i.cpp"; done
        return 53
    }
    step "program build" "$2/logs/program-build.log" broken
    echo "not reached"' _ "$steps" "$work" 2>&1)
status=$?
[ "$status" = 53 ] || fail "a failed build step: exit $status, not 53"
grep -qxF "bench: program build failed (exit 53), log: $work/logs/program-build.log" <<<"$output" ||
    fail "a failed build step is not named with its log: $output"
grep -qF "a.cpp:3: error: no such member" <<<"$output" || fail "the first error is not shown: $output"
grep -qF "compiling b40.cpp" <<<"$output" || fail "the log's tail is not shown: $output"
grep -qF "not reached" <<<"$output" && fail "the script went on after a failed build step"

# Inside a step errexit holds: the first failing command of a function fails the step.
output=$(bash -c '
    set -euo pipefail
    . "$1"
    two() { false; echo "second command"; }
    step "two commands" "$2/two.log" two' _ "$steps" "$work" 2>&1)
status=$?
[ "$status" = 1 ] || fail "a step whose first command fails: exit $status, not 1"
grep -qF "second command" "$work/two.log" && fail "a step went on after its first command failed"

# A benchmark that fails: named, recorded, and the next one runs; output kept without carriage returns.
output=$(bash -c '
    set -euo pipefail
    . "$1"
    run_step "lag behind the pointer" "$2/latency.txt" sh -c "printf \"LATENCY x\\r\\n\"; exit 7"
    run_step "what a user waits for" "$2/stalls.txt" echo "TABLE startup TQCrossHair crosshair 1 bare 1"
    printf "failed: %s\n" "${bench_failed_steps[@]}"' _ "$steps" "$work" 2>&1)
status=$?
[ "$status" = 0 ] || fail "a failed benchmark stopped the run (exit $status)"
grep -qxF "bench: lag behind the pointer failed (exit 7), log: $work/latency.txt" <<<"$output" ||
    fail "a failed benchmark is not named with its output: $output"
grep -qxF "failed: lag behind the pointer" <<<"$output" || fail "the failed benchmark is not recorded: $output"
grep -qxF "TABLE startup TQCrossHair crosshair 1 bare 1" "$work/stalls.txt" || fail "the next benchmark did not run"
grep -q $'\r' "$work/latency.txt" && fail "a carriage return was kept"

# Steps that pass say nothing of their own.
output=$(bash -c '
    set -euo pipefail
    . "$1"
    step "quiet" "$2/quiet.log" echo "only in the log"' _ "$steps" "$work" 2>&1)
[ -z "$output" ] || fail "a step that passed printed: $output"
grep -qxF "only in the log" "$work/quiet.log" || fail "a step's output is not in its log"

[ $failures = 0 ] && echo "bench steps: all cases passed"
exit $((failures > 0))
