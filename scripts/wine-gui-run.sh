#!/usr/bin/env bash
# Runs a GUI test program (or any program) under Wine with a virtual X display
# and takes the screenshots it asks for: PNG files in SHOT_DIR.
#
# Usage: wine-gui-run.sh WINE_ROOT SHOT_DIR PROGRAM.exe [ARGS...]
#
# Starts Xvfb on a free display, lets the test's prepare step switch the
# prefix copy from the null graphics driver to X11 (LUMVEX_SCREENSHOT_DIR and
# DISPLAY are set), and answers each NAME.request that the program writes
# into SHOT_DIR with `import -window root` into NAME.png. Without Xvfb or
# ImageMagick, or when the display does not come up, the program runs
# headless as in the normal test run and no pictures are taken: a note says
# so and the program's own result stands.
set -uo pipefail
[ $# -ge 3 ] || { echo "usage: $0 WINE_ROOT SHOT_DIR PROGRAM.exe [ARGS...]" >&2; exit 2; }
WINE_ROOT=$1; shift
SHOT_DIR=$(realpath -m "$1"); shift
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$SHOT_DIR"
rm -f "$SHOT_DIR"/*.request

xvfb_pid="" watcher_pid=""
cleanup() {
  [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -f "$SHOT_DIR"/*.request
}
trap cleanup EXIT

. "$here/x-display.sh"

if start_display; then
  export LUMVEX_SCREENSHOT_DIR="$SHOT_DIR"
  watch_requests &
  watcher_pid=$!
  echo "screenshots: display $DISPLAY, pictures in $SHOT_DIR" >&2
else
  unset LUMVEX_SCREENSHOT_DIR DISPLAY
  echo "screenshots: skipped; the program runs headless" >&2
fi

"$here/wine-run.sh" "$WINE_ROOT" "$@"
status=$?
if [ -n "${LUMVEX_SCREENSHOT_DIR:-}" ]; then
  shots=$(find "$SHOT_DIR" -maxdepth 1 -name '*.png' | wc -l)
  echo "screenshots: $shots PNG file(s) in $SHOT_DIR" >&2
fi
exit $status
