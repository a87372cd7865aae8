#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, `make run` and the benchmarks need, when missing.
# Idempotent and quiet when everything is there. Needs root (or sudo) only when something is missing.
# The groups that make Wine prefixes (test, run, bench) bring fonts-wine: Wine's own Tahoma, which
# tools/rig/prefix.sh copies into every prefix.
#
#   install-deps.sh [build|clang|test|run|bench|fuzz|lint]...
set -euo pipefail

packages=(cmake make g++ g++-mingw-w64-x86-64-posix googletest)
for what in "$@"; do
    case "$what" in
        build) ;;
        clang) packages+=(clang lld) ;;
        test|run) packages+=(wine64 fonts-wine xvfb xserver-xephyr x11-utils imagemagick xdotool zip) ;;
        bench) packages+=(wine64 fonts-wine xvfb xdotool libbenchmark-dev libpixman-1-dev pkg-config) ;;
        fuzz) packages+=(clang libclang-rt-dev) ;;
        lint) packages+=(clang-format clang-tidy clang lld) ;;
        *) echo "install-deps: unknown group $what" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/tmp/tq-apt.log 2>&1; then
    "${sudo[@]}" apt-get update -q >/dev/null 2>&1 || true
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/tmp/tq-apt.log 2>&1 || {
        cat /tmp/tq-apt.log >&2; exit 1; }
fi
