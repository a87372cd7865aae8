#!/usr/bin/env bash
# The style checks (make lint): clang-format over every C++ file of the tree, clang-tidy over the
# program's sources. Both read their settings from the top folder (.clang-format, .clang-tidy).
#
#   lint.sh [format|tidy|fix]...   (no argument: format, then tidy)
#     format  clang-format --dry-run --Werror over every *.cpp and *.h that git knows
#     tidy    clang-tidy over app/, controller/, magnifier/, forms/ and tools/, with the compile
#             database of the clang build for Windows (build/lint); our headers are checked through them
#     fix     formats every *.cpp and *.h that git knows in place
#
# Both tools are Debian's version 14; another version formats some lines differently.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/rig/install-deps.sh lint

JOBS=${JOBS:-2}
BUILD=build/lint
FORMAT=$(command -v clang-format-14 || command -v clang-format)
TIDY=$(command -v clang-tidy-14 || command -v clang-tidy)

cpp_files() { git ls-files -z -- '*.cpp' '*.h'; }

format() {
    local log
    log=$(mktemp)
    if cpp_files | xargs -0 -n 16 -P "$JOBS" "$FORMAT" --dry-run --Werror 2>"$log"; then
        rm -f "$log"
        echo "lint: clang-format: $(cpp_files | tr -cd '\0' | wc -c) files as .clang-format has them"
        return 0
    fi
    # The first few places, then every file that differs.
    head -n 40 "$log" >&2
    echo "lint: clang-format would change these files (tools/rig/lint.sh fix formats them):" >&2
    grep -oE '^[^:]+\.(cpp|h):[0-9]+:[0-9]+: (error|warning)' "$log" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    rm -f "$log"
    return 1
}

fix() {
    cpp_files | xargs -0 -n 16 -P "$JOBS" "$FORMAT" -i
    echo "lint: formatted $(cpp_files | tr -cd '\0' | wc -c) files"
}

tidy() {
    # The clang build for Windows, configured only: its compile database is all clang-tidy needs.
    cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE=cmake/clang-mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
        -DTQ_BUILD_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
    local files
    files=$(git ls-files -- 'app/*.cpp' 'controller/*.cpp' 'magnifier/*.cpp' 'forms/*.cpp' 'tools/*.cpp')
    # Each file alone, two at a time; xargs fails when one of them does.
    if echo "$files" | xargs -n 1 -P "$JOBS" "$TIDY" -p "$BUILD" --quiet 2> >(grep -v ' warnings\? generated\.$' >&2)
    then
        echo "lint: clang-tidy: $(echo "$files" | wc -l) files clean"
        return 0
    fi
    echo "lint: clang-tidy found the above (.clang-tidy has the checks)" >&2
    return 1
}

run() {
    local start=$SECONDS status=0
    "$1" || status=$?
    echo "lint: $1 took $((SECONDS - start)) s"
    return $status
}

[ $# -eq 0 ] && set -- format tidy
status=0
for what in "$@"; do
    case "$what" in
        format|tidy|fix) run "$what" || status=1 ;;
        *) echo "lint: unknown step $what (format, tidy or fix)" >&2; exit 2 ;;
    esac
done
exit $status
