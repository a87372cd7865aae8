# shellcheck shell=bash
# The steps of the benchmarks' build and run, sourced by bench/build.sh and bench/run.sh: every step
# has a name and a log, and a step that fails says so in one line,
#
#   bench: <step> failed (exit N), log: <path>
#
# followed by the last lines of its log, so that a failed run never ends on a bare make error.

# step_failed NAME STATUS LOG: the line above, the log's first error lines (a parallel build writes
# on after its first error) and its tail, on the error stream.
step_failed() {
    echo "bench: $1 failed (exit $2), log: $3" >&2
    if [ -s "$3" ]; then
        if grep -qE '(^|[ :])(error|Error|ERROR)[: ]' "$3"; then
            echo "  first errors:" >&2
            grep -m 10 -E '(^|[ :])(error|Error|ERROR)[: ]' "$3" | sed 's/^/    /' >&2
        fi
        echo "  last lines:" >&2
        tail -n "${TQ_BENCH_TAIL:-25}" "$3" | sed 's/^/    /' >&2
    fi
}

# step NAME LOG COMMAND [ARGS...]: a build step. Its output goes to LOG only; a failure ends the
# script with the command's status, after naming the step and its log. The command (a shell function
# too) runs in a process of its own, where errexit still holds: its first failing command fails it.
step() {
    local name=$1 log=$2 status=0
    shift 2
    mkdir -p "$(dirname "$log")"
    "$@" >"$log" 2>&1 &
    wait $! || status=$?
    if [ "$status" -ne 0 ]; then
        step_failed "$name" "$status" "$log"
        exit "$status"
    fi
}

# run_step NAME OUTPUT COMMAND [ARGS...]: a benchmark. Its output is shown line by line as it comes and
# kept in OUTPUT (without carriage returns); a failure is named with its log and recorded in
# bench_failed_steps, and the run goes on with the next benchmark.
bench_failed_steps=()
run_step() {
    local name=$1 file=$2 status=0
    shift 2
    { "$@" 2>&1 | sed -u 's/\r//g' | tee "$file"; } || status=$?
    if [ "$status" -ne 0 ]; then
        step_failed "$name" "$status" "$file"
        bench_failed_steps+=("$name")
    fi
    return 0
}
