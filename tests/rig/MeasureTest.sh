#!/usr/bin/env bash
# The measurement kit of the test bundle, run as a Windows user would run it: the bundle made from this
# build, unpacked into a folder of its own outside the build tree, and its measure.cmd run there by
# Wine's cmd in a private session of the rig (one 1920 x 1080 screen) in its short mode (--short: every
# measurement with the fewest turns, seconds in all). The report must be there beside it, end with its
# summary line and 0 failed, and agree with the console's last line; every measurement of the list
# below must have written its TABLE line or say why it was skipped, and those that Wine can run must
# have run; bench/summary.sh must read the report; and the figures that no load can bend must hold
# (the monitor is the session's, a window timer set afresh never fires under 10 ms, the fast mouse moved the
# lines).
#
#   MeasureTest.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/measure-test
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
"$root/tools/rig/test-bundle.sh" "$build" "$out" >"$out/bundle.txt"
zip=$(sed -n 's/^zip: \(.*\.zip\) (.*/\1/p' "$out/bundle.txt")
[ -f "$zip" ] || { echo "FAIL: no zip: $(cat "$out/bundle.txt")" >&2; exit 1; }
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
folder=$(echo "$unpacked"/*/)
folder=${folder%/}
for f in measure.cmd TQMeasure.exe TQLatency.exe TQStalls.exe TQFloor.exe TQBare.exe TQCrossHair.exe TQHost.exe; do
    [ -f "$folder/$f" ] || { echo "FAIL: no $f in the bundle" >&2; exit 1; }
done

# The run, as from a console in that folder; nothing on its input, so nothing waits for a key.
run=$out/run.txt
start=$(date +%s)
status=0
TQ_RIG_ACTIVE= TQ_RIG_PREFIX=bundle TQ_RIG_DIR=$build/rig timeout 900 "$root/tools/rig/session.sh" \
    bash -c 'cd "$0" && wine64 cmd /c measure.cmd --short </dev/null' "$folder" >"$run" 2>"$out/run.err" || status=$?
tr -d '\r' <"$run" >"$run.tmp" && mv "$run.tmp" "$run"
echo "measure: measure.cmd --short took $(($(date +%s) - start)) s, exit code $status"
report=$folder/measure-report.txt
[ -f "$report" ] || { echo "FAIL: no measure-report.txt beside measure.cmd; the console said:" >&2; cat "$run" >&2; exit 1; }
tr -d '\r' <"$report" >"$out/report.txt"
report=$out/report.txt
cat "$report"

last=$(tail -n 1 "$report")
[[ "$last" =~ ^measure:\ ([0-9]+)\ ran,\ ([0-9]+)\ skipped,\ ([0-9]+)\ failed\ in\ [0-9]+\ s$ ]] ||
    { echo "FAIL: the report does not end with its summary line: $last" >&2; exit 1; }
ran=${BASH_REMATCH[1]} skipped=${BASH_REMATCH[2]} failed=${BASH_REMATCH[3]}
[ "$(tail -n 1 "$run")" = "$last" ] || fail "the console's last line is not the report's"
[ "$failed" = 0 ] || fail "$failed measurement(s) failed: $(grep '^failed: ' "$report" | tr '\n' ' ')"
[ "$status" = 0 ] || fail "measure.cmd ended with exit code $status"

# Every measurement: its name, whether Wine can run it (ran) or may lack it (either), and the TABLE
# line it writes when it runs.
measurements=0
while IFS='|' read -r name must regex; do
    [ -n "$name" ] || continue
    measurements=$((measurements + 1))
    if grep -qE -- "$regex" "$report"; then
        continue
    elif grep -qE "^skipped: $name: .+" "$report"; then
        [ "$must" = either ] || fail "$name was skipped under Wine: $(grep -E "^skipped: $name: " "$report")"
    else
        fail "$name neither ran (no line matches $regex) nor says why it was skipped"
    fi
done <<'EOF_LIST'
system|ran|^TABLE system windows [0-9]+\.[0-9]+ build [0-9]+ update [0-9]+ release [^ ]+ elevated (yes|no) wine yes$
monitors|ran|^TABLE monitor 1 rect 0 0 1920 1080 dpi 96 scale 1\.00 refresh-hz [0-9]+ primary$
compositor|either|^TABLE compositor period-ms [0-9.]+ refresh-hz [0-9.]+ compose-hz [0-9.]+$
timers|ran|^TABLE timer window-1ms after-p50 [0-9.]+ after-p99 [0-9.]+ late-p50 -?[0-9.]+ late-p99 -?[0-9.]+ fires [0-9]+$
capture|ran|^TABLE capture plain-us-p50 [0-9]+ plain-us-p99 [0-9]+ captureblt-us-p50 [0-9]+ captureblt-us-p99 [0-9]+$
capture-layered|ran|^TABLE capture-layered plain-holds (yes|no) captureblt-holds (yes|no)$
location-events|ran|^TABLE location-events per-second [0-9.]+ not-cursor-per-second [0-9.]+ seconds [0-9]+$
cursor-event setcursorpos|ran|^TABLE cursor-event setcursorpos arrived [0-9]+ of [0-9]+ delay-p50 [0-9.]+$
cursor-event sendinput|ran|^TABLE cursor-event sendinput arrived [0-9]+ of [0-9]+ delay-p50 [0-9.]+$
cursor-event pen|either|^TABLE cursor-event pen arrived [0-9]+ of [0-9]+ delay-p50 [0-9.]+$
cursor-event touch|either|^TABLE cursor-event touch arrived [0-9]+ of [0-9]+ delay-p50 [0-9.]+$
raw-input-elevated|either|^TABLE raw-input-elevated reports [0-9]+ moves [0-9]+ elevated-in-front (yes|no)$
still-raises|ran|^TABLE still-raises reorder-events-per-second [0-9.]+ order-changes-per-second [0-9.]+ seconds [0-9]+
latency|ran|^TABLE latency TQCrossHair setcursorpos p50 [0-9.]+ p99 [0-9.]+$
fast-mouse|ran|^TABLE latency TQCrossHair fast-mouse stale-p50 [0-9.]+ stale-p99 [0-9.]+ line-moves-per-second [0-9]+ mouse-moves-per-second [0-9]+$
cpu|ran|^TABLE cpu-floor TQCrossHair idle [0-9.]+ moving [0-9.]+ notified-moving [0-9.]+$
cpu-fast-mouse|ran|^TABLE cpu-fast-mouse TQCrossHair moving-60 [0-9.]+ moving-1000 [0-9.]+ ratio [0-9.]+$
startup|ran|^TABLE startup TQCrossHair crosshair [0-9.]+ bare [0-9.]+$
mode-change|ran|^TABLE mode-change TQCrossHair lines-still p50 [0-9.]+ p99 [0-9.]+ floor-p99 [0-9.]+$
esc-hung|ran|^TABLE esc-hung TQCrossHair gone [0-9.]+ hotkeys-free [0-9.]+ ended [0-9.]+$
EOF_LIST
[ $((ran + skipped)) = "$measurements" ] ||
    fail "the summary counts $ran ran and $skipped skipped, the list here has $measurements measurements"

# The figures that load cannot bend: a window timer never fires under 10 ms (USER_TIMER_MINIMUM),
# Wine's no sooner than Windows'; the lines moved while the fast mouse did, beside the floor's.
awk '$2 == "timer" && $3 ~ /^window-/ && $5 + 0 < 9.5 { bad = 1 } END { exit bad }' "$report" ||
    fail "a window timer fired sooner than 10 ms: $(grep '^TABLE timer window' "$report" | tr '\n' ' ')"
for program in TQCrossHair floor-notified; do
    awk -v p="$program" '$2 == "latency" && $3 == p && $4 == "fast-mouse" && $10 + 0 > 0 && $12 + 0 > 0 { ok = 1 }
        END { exit !ok }' "$report" || fail "$program's lines did not move with the fast mouse"
done

# bench/summary.sh reads the report: its CPU rows named "kit", every TABLE line, the skips, the last line.
if summary=$(bash "$root/bench/summary.sh" "$report" 2>&1); then
    for regex in '^cpu +still TQCrossHair +kit +program [0-9.]+$' '^cpu +fast floor: \+ raw input, lines at once +kit +program' \
        '^TABLE latency floor-notified fast-mouse ' '^TABLE esc-hung TQCrossHair ' "^measure: $ran ran"; do
        grep -qE -- "$regex" <<<"$summary" || fail "the summary of the report has no line matching $regex"
    done
    ! grep -qE '^(resize|tick|paint) ' <<<"$summary" || fail "the summary of the report shows the bench's own sections"
else
    fail "bench/summary.sh failed on the report: $summary"
fi

[ $failures = 0 ] || exit 1
echo "measure: $last; every measurement ran or said why not"
