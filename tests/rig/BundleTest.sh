#!/usr/bin/env bash
# The test bundle of make test-bundle, checked as a Windows user would use it: made from this build
# (twice: the same bytes), unpacked into a folder of its own outside the build tree, and its
# run-tests.cmd run there by Wine's cmd in a private session of the rig (one 1920 x 1080 screen, as the
# default session). It must end with "N passed, 0 failed, K skipped" and exit code 0, leave one log
# per test program beside it, and agree program by program with the results the Windows layers left
# in the build's results/ folder in the same ctest run (wine-run): the same number passed, the same
# tests skipped. Its skips are listed with their reasons.
#
#   BundleTest.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/bundle-test
fail() { echo "FAIL: $*" >&2; exit 1; }

# Made twice from the same build: the same zip.
rm -rf "$out"
"$root/tools/rig/test-bundle.sh" "$build" "$out" >"$out.first.txt"
zip=$(sed -n 's/^zip: \(.*\.zip\) (.*/\1/p' "$out.first.txt")
[ -f "$zip" ] || fail "no zip: $(cat "$out.first.txt")"
first=$(cut -d' ' -f1 "$zip.sha256")
"$root/tools/rig/test-bundle.sh" "$build" "$out" >/dev/null
[ "$(cut -d' ' -f1 "$zip.sha256")" = "$first" ] || fail "the same build made two different zips"
echo "bundle: $zip ($(stat -c %s "$zip") bytes), made twice the same"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked" "$out.first.txt"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
folder=$(echo "$unpacked"/*/)
folder=${folder%/}
[ -f "$folder/run-tests.cmd" ] || fail "no run-tests.cmd in the zip"
read -r -a programs <<<"$(sed -n 's/^test programs: //p' "$out.first.txt")"
[ ${#programs[@]} -gt 0 ] || fail "the bundle has no test program"

# The run, as from a console in that folder; nothing on its input, so nothing waits for a key.
run=$out/run.txt
start=$(date +%s)
status=0
TQ_RIG_ACTIVE= TQ_RIG_PREFIX=bundle TQ_RIG_DIR=$build/rig timeout 2400 "$root/tools/rig/session.sh" \
    bash -c 'cd "$0" && wine64 cmd /c run-tests.cmd </dev/null' "$folder" >"$run" 2>"$out/run.err" || status=$?
tr -d '\r' <"$run" >"$run.tmp" && mv "$run.tmp" "$run"
cat "$run"
echo "bundle: run-tests.cmd took $(($(date +%s) - start)) s"

summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed, [0-9]+ skipped$' "$run" | tail -n 1 || true)
[ -n "$summary" ] || fail "no summary line"
[ "$(tail -n 1 "$run")" = "$summary" ] || fail "the summary is not the last line"
read -r passed _ failed _ skipped _ <<<"${summary//,/}"
[ "$failed" = 0 ] || fail "$failed failed"
[ "$status" = 0 ] || fail "run-tests.cmd ended with exit code $status"
[ "$passed" -gt 0 ] || fail "nothing passed"
for program in "${programs[@]}"; do
    grep -q -E "^${program//\\/\\\\}: [0-9]+ passed" "$run" || fail "$program did not run"
    log=$folder/${program%.exe}.log
    [ -s "${log//\\//}" ] || fail "no log of $program beside it"
done

# Program by program against the Windows layers' results of this build, when they are there and
# newer than the program (a ctest run of every test; a run of this test alone has none to compare).
compared=0
for program in "${programs[@]}"; do
    xml=$build/results/${program%.exe}.xml
    exe=$build/${program//\\//}
    if [ ! -f "$xml" ] || [ "$xml" -ot "$exe" ]; then
        echo "bundle: no results of this build's $program to compare with (run every test with ctest)"
        continue
    fi
    line=$(grep -E "^${program//\\/\\\\}: [0-9]+ passed" "$run" || true)
    [ -n "$line" ] || fail "no line of $program"
    read -r _ b_passed _ _ _ b_skipped _ <<<"${line//,/}"
    run_count=$(grep -c '<testcase .*status="run"' "$xml" || true)
    x_skipped=$(grep -c '<testcase .*result="skipped"' "$xml" || true)
    x_failed=$(grep -c '<failure ' "$xml" || true)
    if [ "$x_failed" != 0 ]; then
        echo "bundle: the layers' own run of $program failed (its test says so): not compared"
        continue
    fi
    x_passed=$((run_count - x_skipped))
    [ "$b_passed" = "$x_passed" ] || fail "$program: $b_passed passed in the bundle, $x_passed in the layers' run"
    [ "$b_skipped" = "$x_skipped" ] || fail "$program: $b_skipped skipped in the bundle, $x_skipped in the layers' run"
    # The same tests skipped, by name.
    diff <(sed -n 's/^  skipped \([^:]*\): .*/\1/p' <(sed -n "/^${program//\\/\\\\}: /,/^[^ ]/p" "$run") | sort) \
        <(grep '<testcase .*result="skipped"' "$xml" |
            sed 's/.* name="\([^"]*\)".* classname="\([^"]*\)".*/\2.\1/' | sort) >/dev/null ||
        fail "$program: other tests skipped in the bundle than in the layers' run"
    compared=$((compared + 1))
done
echo "bundle: $summary; $compared of ${#programs[@]} programs agree with the layers' run test by test"
echo "bundle: the skips and their reasons:"
grep '^  skipped ' "$run" || echo "  none"
