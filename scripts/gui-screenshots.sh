#!/usr/bin/env bash
# Shows the packager's dialogs working end to end under a virtual display and
# keeps what a person would see: Lumvex.exe is driven through its GUI tests in
# a prefix set up as an engineering machine, and the dialogs 130, 131, 129,
# 102 and 100 and the final message are saved as PNG files.
# Usage: gui-screenshots.sh [BUILD_DIR]   (default build/win64, already built)
# The pictures land in BUILD_DIR/screenshots.
set -euo pipefail
BUILD=$(realpath "${1:-build/win64}")
here=$(cd "$(dirname "$0")" && pwd)
program="$BUILD/tests/gui/gui_lumvex_test.exe"
[ -f "$program" ] || { echo "gui-screenshots: $program is missing: build the tree first" >&2; exit 1; }
LUMVEX_TIMEOUT=${LUMVEX_TIMEOUT:-600} exec "$here/wine-gui-run.sh" "$BUILD/wine" "$BUILD/screenshots" "$program"
