#!/usr/bin/env bash
# Runs one Windows program under Wine in a fresh copy of the build tree's
# template prefix, then throws the copy away. Used by CTest for every test
# program, so that registry, services and files of one test never leak into
# another.
# Usage: wine-run.sh WINE_ROOT PROGRAM.exe [ARGS...]
# Environment: LUMVEX_KEEP_PREFIX=1 keeps the prefix copy for a look after the
# run; LUMVEX_TIMEOUT (seconds, default 300) bounds the run.
set -uo pipefail
WINE_ROOT=$(realpath -m "$1"); shift
program=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
"$here/wine-template.sh" "$WINE_ROOT" || exit 1
. "$here/wine-env.sh"
lumvex_ensure_locale

run=$(mktemp -d "$WINE_ROOT/run.$(basename "$program" .exe).XXXXXX")
cp -a "$WINE_ROOT/template/prefix" "$run/prefix"
cp -a "$WINE_ROOT/template/home" "$run/home"
export WINEPREFIX="$run/prefix" HOME="$run/home"
export LUMVEX_RUN_DIR="$run"

cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1
  "$WINESERVER" -w >/dev/null 2>&1
  # Small drives a prepare script mounted for the run (see LimitsTest).
  awk -v run="$run/" 'index($2, run) == 1 { print $2 }' /proc/mounts | xargs -r -n1 umount -l 2>/dev/null
  [ "${LUMVEX_KEEP_PREFIX:-0}" = 1 ] || rm -rf "$run"
}
trap cleanup EXIT

# Start the server and Wine's own services with their output sent away, so
# that they do not hold the test runner's pipe open after the test ends.
"$WINE" cmd /c exit >/dev/null 2>&1 </dev/null

# A test program may prepare its prefix with a script of its own (registry,
# drives, files): PROGRAM.prepare.sh beside the program.
if [ -x "${program%.exe}.prepare.sh" ]; then
  "${program%.exe}.prepare.sh" || exit 1
fi

timeout -k 10 "${LUMVEX_TIMEOUT:-300}" "$WINE" "$program" "$@" </dev/null
exit $?
