#!/usr/bin/env bash
# The rig's session: the command sees its own X servers and Wine prefix, the command's exit status comes
# back, and every X server the session started is gone when it ends, whether the command succeeded,
# failed or was interrupted. Every prefix has Wine's Tahoma in its windows/Fonts, and a prefix made by
# an older rig (its ready marker names another version) is made again.
#
#   SessionTest.sh SESSION_SH RIG_DIR
set -uo pipefail
session=$1
rig=$2
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# gone PID...: true once none of the processes runs any more (bounded: 10 s).
gone() {
    local p
    for _ in $(seq 100); do
        local alive=0
        for p in "$@"; do kill -0 "$p" 2>/dev/null && alive=1; done
        [ $alive = 0 ] && return 0
        sleep 0.1
    done
    return 1
}

for kind in default dual; do
    for status in 0 3; do
        record=$(mktemp)
        TQ_RIG_ACTIVE= TQ_RIG_PREFIX=$kind TQ_RIG_DIR=$rig timeout 120 "$session" \
            bash -c 'echo "$TQ_RIG_X_PIDS|$DISPLAY|$WINEPREFIX|$TQ_RIG_ACTIVE" >"$0"; exit "$1"' "$record" "$status"
        rc=$?
        IFS='|' read -r xpids display prefix active <"$record"
        rm -f "$record"
        read -r -a xs <<<"$xpids"
        expected=1; [ "$kind" = dual ] && expected=2
        [ "$rc" = "$status" ] || fail "$kind: the command's status $status came back as $rc"
        [ ${#xs[@]} = $expected ] || fail "$kind: $expected X server(s) expected, the session named '${xpids}'"
        case "$display" in :[0-9]*) ;; *) fail "$kind: DISPLAY is '$display'" ;; esac
        case "$prefix" in "$rig"/*) ;; *) fail "$kind: the Wine prefix '$prefix' is not inside $rig" ;; esac
        for font in tahoma.ttf tahomabd.ttf; do
            [ -f "$prefix/drive_c/windows/Fonts/$font" ] || fail "$kind: no $font in the prefix's windows/Fonts"
        done
        [ "$active" = 1 ] || fail "$kind: TQ_RIG_ACTIVE is not set inside the session"
        gone "${xs[@]}" || fail "$kind: X server(s) ${xs[*]} still run after the session (status $status)"
    done
done

# Interrupted: the session is stopped by a signal while its command still runs.
record=$(mktemp)
TQ_RIG_ACTIVE= TQ_RIG_DIR=$rig "$session" bash -c 'echo "$TQ_RIG_X_PIDS" >"$0"; sleep 60' "$record" &
outer=$!
for _ in $(seq 200); do [ -s "$record" ] && break; sleep 0.1; done
read -r -a xs <"$record"
rm -f "$record"
kill -TERM "$outer"
timeout 60 tail --pid="$outer" -f /dev/null
[ ${#xs[@]} = 1 ] || fail "interrupted: the session named no X server"
gone "${xs[@]}" || fail "interrupted: X server ${xs[*]} still runs after the session was stopped"

# A prefix of an older rig, which marked a prefix ready with an empty file: made again (about 20 s).
old_rig=$(mktemp -d)
mkdir -p "$old_rig/prefix-default/drive_c/windows/Fonts"
: >"$old_rig/prefix-default/.tq-ready"
TQ_RIG_ACTIVE= TQ_RIG_DIR=$old_rig timeout 300 "$session" true >/dev/null 2>&1 ||
    fail "older prefix: the session failed"
[ -f "$old_rig/prefix-default/drive_c/windows/Fonts/tahoma.ttf" ] || fail "older prefix: not made again with Tahoma"
cmp -s "$old_rig/prefix-default/.tq-ready" "$rig/prefix-default/.tq-ready" ||
    fail "older prefix: its marker is not this rig's"
rm -rf "$old_rig"

[ $failures = 0 ] && echo "session: all checks passed"
exit $((failures > 0))
