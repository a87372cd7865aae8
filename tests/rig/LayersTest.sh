#!/usr/bin/env bash
# The layers' arrows, read off the #include lines of the sources:
#   base/              includes nothing of ours (only the standard library)
#   forms/             base/ and Win32 only: nothing from controller/, magnifier/, app/ or tools/
#   controller/core/   base/ and itself only, no <windows.h>
#   magnifier/core/    base/ and itself only, no <windows.h>
#   magnifier/         base/, forms/ and magnifier/ (with its core): never controller/, the controller
#                      owns the magnifier and calls down, never the other way
#   controller/        base/, forms/, controller/ (with its core) and magnifier/: the only arrow between
#                      the shell folders runs from the controller down to the magnifier
#   app/               base/, forms/, controller/ and magnifier/: nothing of the tests or the tools
# Prints every include that breaks an arrow and fails when there is one; also fails when a folder it
# guards has no source at all (a moved tree would otherwise pass unseen). Also: no class of the shell
# (controller/, magnifier/) declares a data member (an F-prefixed field) in a public section; plain
# value structs are free to.
#
#   LayersTest.sh SOURCE_DIR
set -euo pipefail
root=${1:?usage: LayersTest.sh SOURCE_DIR}
cd "$root"

status=0
# check FOLDER ALLOWED_PATTERN: every quoted include of FOLDER's sources must match the pattern.
check() {
    local folder=$1 allowed=$2 files bad
    files=$(find "$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
    if [ -z "$files" ]; then
        echo "layers: no sources in $folder" >&2
        status=1
        return
    fi
    # shellcheck disable=SC2086
    bad=$(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files |
          grep -vE "#[[:space:]]*include[[:space:]]*\"($allowed)" || true)
    if [ -n "$bad" ]; then
        echo "layers: $folder includes what lies above or beside it:" >&2
        echo "$bad" >&2
        status=1
    fi
}
# nowin FOLDER: the pure layers never include the platform's headers.
nowin() {
    local bad
    bad=$(grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<windows\.h>' "$1" || true)
    if [ -n "$bad" ]; then
        echo "layers: $1 includes <windows.h>:" >&2
        echo "$bad" >&2
        status=1
    fi
}

check base 'base/'
check forms 'base/|forms/'
check controller/core 'base/|controller/core/'
check magnifier/core 'base/|magnifier/core/'
check magnifier 'base/|forms/|magnifier/'
check controller 'base/|forms/|controller/|magnifier/'
check app 'base/|forms/|controller/|magnifier/'
nowin base
nowin controller/core
nowin magnifier/core

# fields FOLDER: every F-prefixed data member of a class in FOLDER's headers is private or protected.
fields() {
    local bad
    # shellcheck disable=SC2016
    bad=$(awk '
        /^[[:space:]]*(class|struct)[[:space:]]+[A-Za-z_][A-Za-z_0-9]*[^;]*$/ {
            kind = ($1 == "class") ? "class" : "struct"; section = (kind == "class") ? "private" : "public"
        }
        /^[[:space:]]*public:/ { section = "public" }
        /^[[:space:]]*(private|protected):/ { section = "hidden" }
        kind == "class" && section == "public" &&
            /^[[:space:]]+[^(){}]*[[:space:]*&]F[A-Z][A-Za-z0-9_]*(\[[^]]*\])?[[:space:]]*(=[^;]*|\{[^}]*\})?;/ {
            print FILENAME ":" FNR ": " $0
        }' "$1"/*.h)
    if [ -n "$bad" ]; then
        echo "layers: $1 has public data members:" >&2
        echo "$bad" >&2
        status=1
    fi
}
fields controller
fields magnifier

[ $status -eq 0 ] && echo "layers: every arrow points down"
exit $status
