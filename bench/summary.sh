#!/usr/bin/env bash
# The closing table of make bench, read from the benchmarks' saved outputs in one folder:
#
#   native.txt, wine.txt    SmoothResizeBench: its "TABLE <where> <case> fast reference copy pixman
#                           fast/reference fast/pixman" lines give the resize rows
#   wine-program.txt        the in-process benchmarks under Wine (Google Benchmark's console table): the
#                           medians of the repetitions (or the single runs) give the tick, paint and
#                           capture rows
#   cpu.txt                 bench/cpu.sh: its "CPU <case> program P % wineserver W % X server X %" lines
#                           give the CPU rows
#
# Every other line beginning with "TABLE " in any *.txt of the folder is passed through as it is, after
# the table. A section with nothing to show says so and names its file, so that the table never comes
# out silently empty. Terminal colour codes are left out.
#
# Given a file instead of a folder, it reads the measurement kit's report (measure.cmd of the test
# bundle, bench/kit/Measure.cpp): the CPU rows from its "CPU" lines (the program's own process, where
# "kit"), then every TABLE line, then the report's skipped and failed measurements and its last line.
# The kit measures neither the resize nor the in-process benchmarks, so those sections are left out.
#
#   summary.sh OUTPUT_DIR
#   summary.sh REPORT.txt
set -euo pipefail
dir=${1:?the folder of the benchmarks outputs, or a report of the measurement kit}
report=""
if [ -f "$dir" ]; then
    report=$dir
fi

# clean FILE: the file without colour codes or carriage returns (nothing when it is missing).
clean() { [ -f "$1" ] && sed -e 's/\x1b\[[0-9;]*[A-Za-z]//g' -e 's/\r$//' "$1" || true; }

row() { printf '%-8s %-40s %-7s %s\n' "$@" | sed 's/ *$//'; }

echo "Summary"
row section case where figures
row ------- ---- ----- -------

if [ -z "$report" ]; then
# The resize: each case natively and under Wine, the speeds in output megapixels a second.
resize=$( { clean "$dir/native.txt"; clean "$dir/wine.txt"; } | awk '
    $1 == "TABLE" && ($2 == "native" || $2 == "wine") && $3 != "case" && NF == 9 {
        printf "resize|%s|%s|fast %s, reference %s, copy %s, pixman %s MP/s; fast/reference %s, fast/pixman %s\n",
               $3, $2, $4, $5, $6, $7, $8, $9
    }')
if [ -n "$resize" ]; then
    while IFS='|' read -r s c w f; do row "$s" "$c" "$w" "$f"; done <<<"$resize"
else
    row resize "(none: no TABLE lines in native.txt or wine.txt)" "" ""
fi

# The tick, the paint and the capture alone, in process under Wine: wall time and CPU time of one call.
program=$(clean "$dir/wine-program.txt" | awk '
    function section(name) {
        if (name ~ /^Paint/) return "paint"
        if (name ~ /^Capture/) return "capture"
        return "tick"
    }
    # A time in the unit that keeps it between 1 and 1000, to three significant digits.
    function human(value, unit,    ns) {
        ns = value * (unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1)
        if (ns < 1e3) return sprintf("%.3g ns", ns)
        if (ns < 1e6) return sprintf("%.3g us", ns / 1e3)
        if (ns < 1e9) return sprintf("%.3g ms", ns / 1e6)
        return sprintf("%.3g s", ns / 1e9)
    }
    # Benchmark rows: a name, the time and its unit, the CPU time and its unit, the iterations, then
    # counters (name=value) and the label.
    NF >= 6 && $3 ~ /^(ns|us|ms|s)$/ && $5 ~ /^(ns|us|ms|s)$/ {
        name = $1
        if (name ~ /_median$/) { sub(/_median$/, "", name); median[name] = 1 }
        else if (name ~ /_(mean|stddev|cv)$/) next
        else if (name in seen) next
        if (!(name in seen)) { seen[name] = 1; order[++n] = name }
        if (!(name in median) || $1 ~ /_median$/) {
            label = ""
            for (i = 7; i <= NF; ++i) if ($i !~ /=/) label = label (label == "" ? "" : " ") $i
            figure[name] = human($2, $3) " wall, " human($4, $5) " CPU" (label == "" ? "" : " (" label ")")
        }
    }
    END { for (i = 1; i <= n; ++i) printf "%s|%s|wine|%s\n", section(order[i]), order[i], figure[order[i]] }')
for s in tick paint; do
    if ! grep -q "^$s|" <<<"$program"; then
        program+=$'\n'"$s|(none: no benchmark rows in wine-program.txt)||"
    fi
done
while IFS='|' read -r s c w f; do [ -n "$s" ] && row "$s" "$c" "$w" "$f"; done <<<"$program"
fi

# The whole program's CPU use, at rest and moving, in percent of one core.
# When the measurement went round several times, only its medians (lines "CPU median ...") are shown.
cpu_file=${report:-$dir/cpu.txt}
cpu=$(clean "$cpu_file" | awk -v where="$([ -n "$report" ] && echo kit || echo wine)" '
    $1 == "CPU" && $0 ~ / program / {
        line = $0; sub(/^CPU +/, "", line)
        if (line ~ /^median /) { sub(/^median +/, "", line); medians = 1 }
        split(line, part, / +program +/)
        out[++n] = sprintf("cpu|%s|%s|program %s", part[1], where, part[2]); isMedian[n] = ($2 == "median")
    }
    END { for (i = 1; i <= n; ++i) if (!medians || isMedian[i]) print out[i] }' | sed -E 's/ +/ /g')
if [ -n "$cpu" ]; then
    while IFS='|' read -r s c w f; do row "$s" "$c" "$w" "$f"; done <<<"$cpu"
else
    row cpu "(none: no CPU lines in $(basename "$cpu_file"))" "" ""
fi

# Every other table line, as the benchmark wrote it.
if [ -n "$report" ]; then
    clean "$report" | awk '$1 == "TABLE"'
    # What the kit could not measure, and its own last line.
    clean "$report" | grep -E '^(skipped|failed): |^measure: ' || true
    exit 0
fi
for f in "$dir"/*.txt; do
    [ -f "$f" ] || continue
    clean "$f" | awk '$1 == "TABLE" && !(($2 == "native" || $2 == "wine") && (NF == 9 || $3 == "case"))'
done
