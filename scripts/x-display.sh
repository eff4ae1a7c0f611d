# Sourced: a virtual X display for screenshots of Wine programs.
#   start_display     starts Xvfb on a free display number and exports DISPLAY
#                     (sets xvfb_pid); fails with a note when it cannot
#   watch_requests    answers each NAME.request that a program writes into
#                     SHOT_DIR with a picture of the screen, NAME.png
#   use_x11_driver    switches the prefix in WINEPREFIX from the null graphics
#                     driver to X11 and restarts it, so windows reach DISPLAY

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

use_x11_driver() {
  "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f >/dev/null 2>&1 </dev/null
  # A running desktop process took the null driver: start the prefix afresh.
  "$WINESERVER" -k >/dev/null 2>&1
  "$WINESERVER" -w >/dev/null 2>&1
  "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null
}
