#!/usr/bin/env bash
# The main job: pack a sample engineering machine and install the package on a
# clean target machine, each a Wine prefix of its own, then check the target
# and print a report. Everything stays below BUILD_DIR/demo.
# Usage: demo.sh BUILD_DIR
set -euo pipefail
BUILD=$(realpath "${1:-build/win64}")
here=$(cd "$(dirname "$0")" && pwd)
WINE_ROOT="$BUILD/wine"
"$here/wine-template.sh" "$WINE_ROOT"
. "$here/wine-env.sh"
lumvex_ensure_locale

demo="$BUILD/demo"
lvp="$BUILD/tools/lvp/lvp.exe"
rm -rf "$demo"
mkdir -p "$demo"

winpath() { printf 'Z:%s' "${1//\//\\}"; }
step() { printf '\n== %s\n' "$*"; }

# Runs a program in one of the demo's machines.
use_machine() {
  export WINEPREFIX="$demo/$1/prefix" HOME="$demo/$1/home"
  if [ ! -d "$WINEPREFIX" ]; then
    mkdir -p "$demo/$1"
    cp -a "$WINE_ROOT/template/prefix" "$WINEPREFIX"
    cp -a "$WINE_ROOT/template/home" "$HOME"
    "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null
  fi
}
stop_machine() { "$WINESERVER" -k >/dev/null 2>&1 || true; "$WINESERVER" -w >/dev/null 2>&1 || true; }
trap 'for m in engineering target; do WINEPREFIX="$demo/$m/prefix" "$WINESERVER" -k >/dev/null 2>&1 || true; done' EXIT

step "Engineering machine: the Corvane runtime, its project and driver libraries"
use_machine engineering
"$here/sample-machine.sh" "$BUILD"
eng_c="$WINEPREFIX/drive_c"

step "Packing with lvp pack (list file, project scan, driver discovery)"
cp "$BUILD/app/Lumset.exe" "$(dirname "$lvp")/Lumset.exe" 2>/dev/null || true
start=$(date +%s.%N)
(cd "$eng_c/Engineering" && "$WINE" "$lvp" pack 'C:\Output' </dev/null 2>&1) | iconv -f GBK -t UTF-8
end=$(date +%s.%N)
package="$eng_c/Output/Lumvex.lvp"
ls -l "$eng_c/Output"

step "lvp list"
"$WINE" "$lvp" list 'C:\Output\Lumvex.lvp' </dev/null | iconv -f GBK -t UTF-8
step "lvp verify"
"$WINE" "$lvp" verify 'C:\Output\Lumvex.lvp' </dev/null | iconv -f GBK -t UTF-8
"$WINE" "$lvp" list --json 'C:\Output\Lumvex.lvp' </dev/null >"$demo/package.json"
stop_machine

step "Target machine: lvp extract into a clean prefix"
use_machine target
"$WINE" "$lvp" extract "$(winpath "$package")" --program-root 'C:\Corvane' \
  --project-root 'C:\CorvaneProjects\Plant1' </dev/null 2>&1 | iconv -f GBK -t UTF-8
tgt_c="$WINEPREFIX/drive_c"
stop_machine

step "Checking the target byte for byte against the engineering machine"
checked=0
mismatch=0
while IFS= read -r -d '' file; do
  rel=${file#"$tgt_c/"}
  if cmp -s "$file" "$eng_c/$rel"; then
    checked=$((checked + 1))
  else
    echo "differs: $rel"
    mismatch=$((mismatch + 1))
  fi
done < <(find "$tgt_c/Corvane" "$tgt_c/CorvaneProjects" -type f -print0)

read -r entries size stored < <(python3 -c '
import json, sys
p = json.load(open(sys.argv[1]))
print(p["count"], p["totalSize"], p["totalStored"])' "$demo/package.json")

step "Report"
printf 'package          %s\n' "$package"
printf 'entries          %s\n' "$entries"
printf 'bytes in files   %s\n' "$size"
printf 'bytes stored     %s (package file %s bytes)\n' "$stored" "$(stat -c %s "$package")"
printf 'packing time     %.2f s\n' "$(echo "$end - $start" | bc -l 2>/dev/null || echo 0)"
printf 'restored files   %s identical, %s different\n' "$checked" "$mismatch"
[ "$mismatch" -eq 0 ] && [ "$checked" -gt 0 ]
