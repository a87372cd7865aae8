#!/usr/bin/env bash
# The closing table of make bench, read from saved outputs of a real run (tests/rig/bench-sample/): every
# section has its rows with the figures of the files, the medians are the ones taken, other table lines
# come through as written, colour codes never reach the table, and a section without input says so
# instead of printing nothing. And from a run of this program beside another commit's
# (tests/rig/bench-sample-before/, TQ_BENCH_BEFORE; its CPU use, lag and stalls only): both builds' rows,
# each named by its build. From a run with the fast mouse (tests/rig/bench-sample-fast/: the CPU at
# 1,000 moves a second beside 60, the line's staleness under the fast mouse): the fast rows beside the
# moving ones. And from a report of the measurement kit (a file, tests/rig/measure-report-sample.txt):
# its CPU rows, its TABLE lines, its skips and its last line, none of the bench's own sections.
#
#   BenchSummaryTest.sh SUMMARY_SH SAMPLE_DIR BEFORE_SAMPLE_DIR FAST_SAMPLE_DIR KIT_REPORT
set -uo pipefail
summary=$1
sample=$2
before_sample=$3
fast_sample=$4
kit_report=$5
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check NAME FOLDER: runs the summary on FOLDER and checks it against the rows of the case NAME below:
# "has REGEX" (a line matches) or "lacks REGEX" (no line does).
check() {
    local name=$1 folder=$2 output kind regex before=$failures
    if ! output=$(bash "$summary" "$folder" 2>&1); then
        echo "FAILED: $name: the summary failed:"; echo "$output"; failures=$((failures + 1)); return
    fi
    while IFS='|' read -r kind regex; do
        [ -n "$kind" ] || continue
        if [ "$kind" = has ] && ! grep -qE -- "$regex" <<<"$output"; then
            echo "FAILED: $name: no line matches: $regex"; failures=$((failures + 1))
        elif [ "$kind" = lacks ] && grep -qE -- "$regex" <<<"$output"; then
            echo "FAILED: $name: a line matches: $regex"; failures=$((failures + 1))
        fi
    done
    if [ $failures -gt $before ]; then echo "--- the summary of $name:"; echo "$output"; fi
}

esc=$'\x1b'

# A whole run.
check "whole run" "$sample" <<'EOF'
has|^Summary$
has|^resize +box240_121x81_x2 +native +fast 4487, reference 319, copy 37275, pixman 990 MP/s; fast/reference 14\.05, fast/pixman 4\.53$
has|^resize +box_61x41_x8 +wine +fast 4648, reference 667, copy 21547, pixman 1067 MP/s; fast/reference 6\.97, fast/pixman 4\.35$
has|^resize +strip1920_959x57_x2 +wine +
has|^tick +StillTick +wine +170 us wall, 66 us CPU$
has|^tick +MovingRefresh +wine +5\.71 ms wall, 1\.76 ms CPU$
has|^tick +ReadoutOnly +wine +
has|^paint +Paint/layout:0/zoom:2/smooth:0 +wine +3\.02 ms wall, 1 ms CPU \(box240 240x160\)$
has|^paint +Paint/layout:3/zoom:8/smooth:1 +wine +7\.57 ms wall, 1\.63 ms CPU \(column 240x956\)$
has|^capture +Capture/layout:3/zoom:8 +wine +140 us wall, 30 us CPU \(column 31x120\)$
has|^cpu +still, square zoom +wine +program 3\.1 % wineserver 2\.6 % X server 0\.7 %$
has|^cpu +moving, square zoom +wine +program
has|^cpu +moving, smooth zoom +wine +program 3\.7 % wineserver 3\.2 % X server 2\.2 %$
has|^TABLE cpu-floor idle 1\.18 moving 1\.42$
has|^TABLE latency lines p50 4\.1 p99 9\.8 floor-p99 11\.0$
has|^TABLE startup crosshair 250\.8 bare 194\.8$
has|^TABLE mode-change lines-still p50 20\.1 p99 60\.6 floor-p99 11\.7$
has|^TABLE esc-hung gone 53\.9 hotkeys-free 54\.6 ended 5015\.7$
lacks|^(STARTUP|MODE-CHANGE|ESC-HUNG) 
lacks|^TABLE (native|wine) 
lacks|_median|_mean|_stddev
lacks|\(none
EOF

# Colour codes and carriage returns in every file (a terminal's output saved, or Wine's line ends).
mkdir "$work/coloured"
for f in "$sample"/*.txt; do
    sed -e "s/^\([A-Za-z]\)/${esc}[32m\1/" -e "s/ us / us${esc}[0m /" -e 's/$/\r/' "$f" >"$work/coloured/$(basename "$f")"
done
check "coloured" "$work/coloured" <<EOF
has|^tick +StillTick +wine +170 us wall, 66 us CPU\$
has|^cpu +moving, smooth zoom +wine +program
has|^TABLE cpu-floor idle 1\.18 moving 1\.42\$
has|^TABLE esc-hung gone 53\.9 hotkeys-free 54\.6 ended 5015\.7\$
lacks|${esc}
lacks|$(printf '\r')
EOF

# Single runs without repetitions: no medians, the one row of each benchmark is taken.
mkdir "$work/single"
cp "$sample"/*.txt "$work/single/"
grep -vE '_(mean|median|stddev|cv) ' "$sample/wine-program.txt" | awk '!seen[$1]++' >"$work/single/wine-program.txt"
check "single runs" "$work/single" <<'EOF'
has|^tick +StillTick +wine +147 us wall, 56 us CPU$
has|^paint +Paint/layout:1/zoom:4/smooth:0 +wine +[0-9.]+ ms wall
lacks|^tick +StillTick +wine +170 us wall
EOF

# Nothing to read: every section says where its figures should have come from.
mkdir "$work/empty"
check "empty" "$work/empty" <<'EOF'
has|^resize +\(none: no TABLE lines in native\.txt or wine\.txt\)
has|^tick +\(none: no benchmark rows in wine-program\.txt\)
has|^paint +\(none: no benchmark rows in wine-program\.txt\)
has|^cpu +\(none: no CPU lines in cpu\.txt\)
EOF

# This program beside another commit's: every row twice, once for each build, the floor's once.
check "before and after" "$before_sample" <<'EOF'
has|^cpu +still TQCrossHair +wine +program 3\.53 wineserver 2\.95 together 6\.47 X server 1\.04$
has|^cpu +still TQCrossHair@cffd5ee +wine +program 4\.06 wineserver 3\.17 together 7\.23 X server 0\.93$
has|^cpu +moving TQCrossHair +wine +program 5\.11
has|^cpu +moving TQCrossHair@cffd5ee +wine +program 4\.61
has|^cpu +moving floor: \+ two line windows +wine +program 6\.60
has|^TABLE cpu-floor TQCrossHair idle 1\.04 moving 0\.76$
has|^TABLE cpu-floor TQCrossHair@cffd5ee idle 1\.16 moving 0\.68$
has|^TABLE latency floor sendinput p50 12\.9 p99 44\.0$
has|^TABLE latency TQCrossHair setcursorpos p50 9\.5 p99 35\.6$
has|^TABLE latency TQCrossHair@cffd5ee xdotool p50 11\.1 p99 32\.4$
has|^TABLE latency TQCrossHair@cffd5ee readout p50 17\.1 p99 48\.4$
has|^TABLE startup TQCrossHair crosshair 1324\.8 bare 1097\.3$
has|^TABLE startup TQCrossHair@cffd5ee crosshair 1241\.2 bare 1097\.3$
has|^TABLE mode-change TQCrossHair lines-still p50 6\.7 p99 239\.9 floor-p99 172\.2$
has|^TABLE mode-change TQCrossHair@cffd5ee lines-still p50 78\.8 p99 322\.7 floor-p99 172\.2$
has|^TABLE esc-hung TQCrossHair gone 68\.7 hotkeys-free 68\.7 ended 5089\.6$
has|^TABLE esc-hung TQCrossHair@cffd5ee gone 92\.8 hotkeys-free 98\.2 ended 5073\.3$
has|^tick +\(none: no benchmark rows in wine-program\.txt\)
lacks|^cpu +.*round
lacks|^(LATENCY|STARTUP|MODE-CHANGE|ESC-HUNG) 
EOF

# The fast mouse: the CPU's fast phase beside the moving one, the line's staleness.
check "fast mouse" "$fast_sample" <<'EOF'
has|^cpu +moving TQCrossHair +wine +program 2\.28 wineserver 2\.69 together 4\.97 X server 1\.62$
has|^cpu +fast TQCrossHair +wine +program 11\.53 wineserver 19\.31 together 30\.84 X server 6\.60$
has|^cpu +fast floor: \+ raw input, lines at once +wine +program 8\.93
has|^TABLE cpu-fast-mouse TQCrossHair moving-60 4\.97 moving-1000 30\.84 ratio 6\.21$
has|^TABLE cpu-fast-mouse floor-notified moving-60 21\.81 moving-1000 21\.89 ratio 1\.00$
has|^TABLE latency TQCrossHair fast-mouse stale-p50 9\.9 stale-p99 79\.8 line-moves-per-second 28 mouse-moves-per-second 200$
has|^TABLE latency floor-notified fast-mouse stale-p50 20\.5 stale-p99 90\.8 line-moves-per-second 20 mouse-moves-per-second 121$
lacks|FAST-MOUSE|^cpu .*round
EOF

# The measurement kit's report, a file: its own CPU rows (the program's process alone, "kit"), every
# TABLE line, the skips and the last line; no resize, tick or paint section (the kit has none).
check "kit report" "$kit_report" <<'EOF'
has|^Summary$
has|^cpu +still TQCrossHair +kit +program 3\.96$
has|^cpu +fast TQCrossHair +kit +program 48\.49$
has|^cpu +moving floor: \+ two line windows +kit +program 19\.03$
has|^TABLE cpu-fast-mouse TQCrossHair moving-60 26\.70 moving-1000 48\.49 ratio 1\.82$
has|^TABLE system windows 6\.1 build 7601 update 0 release - elevated yes wine yes$
has|^TABLE monitor 1 rect 0 0 1920 1080 dpi 96 scale 1\.00 refresh-hz 0 primary$
has|^TABLE latency TQCrossHair fast-mouse stale-p50 9\.6 stale-p99 21\.9 
has|^TABLE esc-hung TQCrossHair gone 55\.5 hotkeys-free 55\.5 ended 5050\.8$
has|^skipped: cursor-event pen: the system has no synthetic pointer
has|^measure: 18 ran, 2 skipped, 0 failed in 43 s$
lacks|^(resize|tick|paint|capture) 
lacks|^cpu .*round|^(LATENCY|STARTUP|ESC-HUNG) |\(none
EOF

[ $failures = 0 ] && echo "bench summary: all cases passed"
exit $((failures > 0))
