#!/usr/bin/env bash
# The crosshair's CPU use beside the floor of its design, read from /proc: the program's own process,
# Wine's server of this session and the X server the session drew on. Runs inside a rig session
# (bench/run.sh starts one).
#
#   cpu.sh TQCrossHair.exe [SECONDS]        SECONDS per phase, default 20
#
# Settings (environment):
#   TQ_BENCH_CPU_ROUNDS   rounds, default 3
#   TQ_FLOOR_EXE          the floor program, default TQFloor.exe beside TQCrossHair.exe
#   TQ_BACKDROP_EXE       the window under the pointer, default TQBackdrop.exe beside TQCrossHair.exe
#   TQ_BENCH_BEFORE_EXE   another build of the program, measured in turns with this one
#   TQ_BENCH_BEFORE_LABEL its name in the lines, default "before"
#
# The programs take turns in every round, in a rotating order, each started afresh: the floor at its
# four levels (bench/floor/Floor.cpp: the 10 ms timer and the pointer read alone; plus the 10 Hz
# capture of a 121 x 81 block shown enlarged twice; plus the two line windows; plus raw mouse input,
# the lines moved at once on each notified move), TQCrossHair (zoom 2,
# the 240 box, both lines, width 1, cursor on, square zoom) and, when given, the other build of it.
# Each runs a still phase (the pointer stands) and a moving phase (about 60 moves a second, drawn by
# one xdotool process, the same path for every program); the notified floor and the builds of the
# program a fast phase as well (the same path at up to 1,000 moves a second, as a gaming mouse
# reports: xdotool with a millisecond between its moves, the rate it reached printed). The pointer stands and moves over a window of
# the benchmark (bench/floor/Backdrop.cpp, the whole monitor, below the programs' top-most windows), as
# a user's pointer is always over some window: over a spot without a Wine window, Wine would tell the
# programs of a move only about 100 ms late. One line per measurement, then the medians over the rounds
# and for each build of the program the line
#   TABLE cpu-floor <program> idle <ratio> moving <ratio>
# where a ratio is the program's (program + Wine's server) over the polling floor's (level 2), medians,
# and for the notified floor and each build of the program
#   TABLE cpu-fast-mouse <program> moving-60 <%> moving-1000 <%> ratio <fast/moving>
# (one refresh a frame, whatever the mouse's rate: the ratio should stay within 1.2).
# The machine may be shared: the programs alternate so that all see the same load.
set -euo pipefail
[ -n "${TQ_RIG_ACTIVE:-}" ] || { echo "cpu.sh: runs inside a rig session" >&2; exit 2; }
exe=$1
seconds=${2:-20}
rounds=${TQ_BENCH_CPU_ROUNDS:-3}
floor=${TQ_FLOOR_EXE:-$(dirname "$exe")/TQFloor.exe}
backdrop_exe=${TQ_BACKDROP_EXE:-$(dirname "$exe")/TQBackdrop.exe}
before_exe=${TQ_BENCH_BEFORE_EXE:-}
before_label=${TQ_BENCH_BEFORE_LABEL:-before}
[ -f "$floor" ] || { echo "cpu.sh: no floor program $floor" >&2; exit 2; }
[ -f "$backdrop_exe" ] || { echo "cpu.sh: no backdrop program $backdrop_exe" >&2; exit 2; }
[ -z "$before_exe" ] || [ -f "$before_exe" ] || { echo "cpu.sh: no program $before_exe" >&2; exit 2; }
settle=4  # start-up and the first showing are not what is measured
results=$(mktemp)
backdrop=""
stop_backdrop() {
    if [ -n "$backdrop" ]; then
        kill "$backdrop" 2>/dev/null || true
        timeout 10 tail --pid="$backdrop" -f /dev/null 2>/dev/null || kill -9 "$backdrop" 2>/dev/null || true
    fi
    backdrop=""
}
trap 'stop_backdrop; rm -f "$results" "${fast_moves:-}"' EXIT

# cpu_ns PID: the CPU time in nanoseconds that the threads of the process have used so far (0 once it
# is gone), from the scheduler's own accounts.
cpu_ns() {
    local sum=0 t run
    [ -n "$1" ] && [ -d "/proc/$1/task" ] || { echo 0; return; }
    for t in /proc/"$1"/task/*/schedstat; do
        read -r run _ <"$t" 2>/dev/null || continue
        sum=$((sum + run))
    done
    echo "$sum"
}

# The session's own wineserver: the one whose prefix is ours. Found only to be read, never to be stopped.
own_wineserver() {
    local p
    for p in $(pgrep -x 'wineserver(64)?' || true); do
        if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF -- "WINEPREFIX=$WINEPREFIX"; then
            echo "$p"; return
        fi
    done
    echo ""
}

# The moving phase's path: xdotool commands for SECONDS at about 60 moves a second, each move changing
# both coordinates, in the top left quarter, far from the magnifier's corner.
moves=()
for ((i = 0; i < seconds * 60; i++)); do
    moves+=(mousemove $((600 + (i % 200))) $((300 + (i % 150))) sleep 0.016)
done
# The fast phase's: the same path, a millisecond between the moves, read from a file by one xdotool.
fast_moves=$(mktemp)
for ((i = 0; i < seconds * 1000; i++)); do
    echo "mousemove $((600 + (i % 200))) $((300 + (i % 150)))"
    echo "sleep 0.001"
done >"$fast_moves"

# phase NAME PHASE PID: measures the process PID (and the servers) for one phase and records it.
phase() {
    local name=$1 what=$2 pid=$3 server xserver p0 s0 x0 t0 p1 s1 x1 t1
    server=$(own_wineserver)
    xserver=${TQ_RIG_X_PID:-}
    p0=$(cpu_ns "$pid"); s0=$(cpu_ns "$server"); x0=$(cpu_ns "$xserver"); t0=$(date +%s%N)
    if [ "$what" = moving ]; then
        timeout $((seconds * 3 + 10)) xdotool "${moves[@]}" >/dev/null 2>&1 || true
    elif [ "$what" = fast ]; then
        timeout $((seconds * 3 + 10)) xdotool - <"$fast_moves" >/dev/null 2>&1 || true
        echo "FAST-MOUSE round $round  $name: $((seconds * 1000)) moves in $(( ($(date +%s%N) - t0) / 1000000 )) ms"
    else
        sleep "$seconds"
    fi
    p1=$(cpu_ns "$pid"); s1=$(cpu_ns "$server"); x1=$(cpu_ns "$xserver"); t1=$(date +%s%N)
    awk -v n="$name" -v w="$what" -v r="$round" -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v x=$((x1 - x0)) \
        -v ns=$((t1 - t0)) 'BEGIN {
            printf "%s %s %d %.3f %.3f %.3f\n", n, w, r, 100 * p / ns, 100 * s / ns, 100 * x / ns }' >>"$results"
    tail -n 1 "$results" | awk '{ printf "CPU round %d  %-8s %-6s program %5.2f %%   wineserver %5.2f %%   X server %5.2f %%\n",
                                   $3, $1, $2, $4, $5, $6 }'
}

# run NAME: one program, started afresh, through both phases, then ended.
run() {
    local name=$1 pid
    xdotool mousemove 700 400 >/dev/null 2>&1 || true
    case "$name" in
        floor0|floor1|floor2|floor3)
            # The floor ends by itself once both phases are over.
            wine64 "$floor" "${name#floor}" $((settle + 4 * seconds + 20)) &
            pid=$! ;;
        program)
            wine64 "$exe" x 2 1 255 2 1 1 0 0 &
            pid=$! ;;
        before)
            wine64 "$before_exe" x 2 1 255 2 1 1 0 0 &
            pid=$! ;;
    esac
    sleep "$settle"
    phase "$name" still "$pid"
    phase "$name" moving "$pid"
    case "$name" in floor3|program|before) phase "$name" fast "$pid" ;; esac
    if [ "$name" = program ] || [ "$name" = before ]; then
        # Starting the program again switches the running crosshair off.
        timeout 30 wine64 "$exe" >/dev/null 2>&1 || true
    else
        kill "$pid" 2>/dev/null || true
    fi
    timeout 30 tail --pid="$pid" -f /dev/null || kill -9 "$pid" 2>/dev/null || true
}

# The window under the pointer, for the whole measurement.
wine64 "$backdrop_exe" &
backdrop=$!
sleep 2

programs=(floor0 floor1 floor2 floor3 program)
[ -z "$before_exe" ] || programs+=(before)
for ((round = 1; round <= rounds; round++)); do
    for ((k = 0; k < ${#programs[@]}; k++)); do
        run "${programs[$(((k + round - 1) % ${#programs[@]}))]}"
    done
done

stop_backdrop

# Medians over the rounds, and the ratio of each build of the program to the polling floor (level 2).
awk -v rounds="$rounds" -v before="$([ -n "$before_exe" ] && echo "$before_label")" '
    function median(list,    n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { key = $1 " " $2; prog[key] = prog[key] " " $4; ws[key] = ws[key] " " $5; xs[key] = xs[key] " " $6
      sum[key] = sum[key] " " ($4 + $5) }
    END {
        count = split("floor0 floor1 floor2 floor3 program" (before != "" ? " before" : ""), names, " ")
        label["floor0"] = "floor: timer and pointer"; label["floor1"] = "floor: + capture, zoom, blit"
        label["floor2"] = "floor: + two line windows"; label["floor3"] = "floor: + raw input, lines at once"
        label["program"] = "TQCrossHair"; label["before"] = before
        printf "CPU medians of %d rounds, %% of one core (shared machine: compare within this run only)\n", rounds
        for (p = 1; p <= 3; ++p) {
            what = p == 1 ? "still" : p == 2 ? "moving" : "fast"
            for (i = 1; i <= count; ++i) {
                key = names[i] " " what
                if (!(key in sum)) continue
                m[key] = median(sum[key])
                printf "CPU median %-6s %-33s program %5.2f   wineserver %5.2f   together %5.2f   X server %5.2f\n",
                       what, label[names[i]], median(prog[key]), median(ws[key]), m[key], median(xs[key])
            }
        }
        for (i = 1; i <= count; ++i) {
            if (names[i] ~ /^floor/) continue
            idle = m["floor2 still"] > 0 ? m[names[i] " still"] / m["floor2 still"] : 0
            moving = m["floor2 moving"] > 0 ? m[names[i] " moving"] / m["floor2 moving"] : 0
            printf "TABLE cpu-floor %s idle %.2f moving %.2f\n", label[names[i]], idle, moving
        }
        for (i = 1; i <= count; ++i) {
            key = names[i] " fast"
            if (!(key in m)) continue
            ratio = m[names[i] " moving"] > 0 ? m[key] / m[names[i] " moving"] : 0
            printf "TABLE cpu-fast-mouse %s moving-60 %.2f moving-1000 %.2f ratio %.2f\n",
                   (names[i] == "floor3" ? "floor-notified" : label[names[i]]), m[names[i] " moving"], m[key], ratio
        }
    }' "$results"
