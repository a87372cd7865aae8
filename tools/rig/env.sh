# shellcheck shell=bash
# The Wine environment of every rig script, sourced by each: Debian's Wine programs (wine64,
# wineserver) on the PATH, no debug output, no offer to install Mono or Gecko when a prefix is made,
# and none of the caller's settings that would send Wine to another architecture, server or loader.
# WINEPREFIX is left to the scripts: each names a prefix of the rig (tools/rig/prefix.sh).
case ":$PATH:" in
    *:/usr/lib/wine:*) ;;
    *) export PATH=/usr/lib/wine:$PATH ;;
esac
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEARCH WINESERVER WINELOADER
