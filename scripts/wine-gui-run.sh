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

start_display() {
  command -v Xvfb >/dev/null || { echo "screenshots: Xvfb is not installed" >&2; return 1; }
  command -v import >/dev/null || { echo "screenshots: ImageMagick's import is not installed" >&2; return 1; }
  local n
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
      # The socket may belong to another server that took the number first:
      # ours must still be running once it is there.
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        sleep 0.2
        kill -0 "$xvfb_pid" 2>/dev/null || break
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  echo "screenshots: no X display could be started" >&2
  return 1
}

# Answers every request with a picture of the whole screen; a picture that
# cannot be taken still answers (without a file), so the program never waits
# longer than its own time limit.
watch_requests() {
  while :; do
    for request in "$SHOT_DIR"/*.request; do
      [ -e "$request" ] || continue
      name=$(basename "$request" .request)
      if timeout 20 import -window root -trim +repage "$SHOT_DIR/$name.png" >/dev/null 2>&1; then
        # A screen with nothing on it trims down to a single pixel.
        [ "$(identify -format '%wx%h' "$SHOT_DIR/$name.png" 2>/dev/null)" = 1x1 ] &&
          echo "screenshots: $name.png is blank: no window reached the display" >&2
      else
        echo "screenshots: could not take $name.png" >&2
      fi
      rm -f "$request"
    done
    sleep 0.1
  done
}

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
