#!/usr/bin/env bash
# The main job: a sample engineering machine is packed with the packager and
# the package installed on a clean target machine with the installer, both
# driven through their dialogs as a person would (under a virtual display,
# with screenshots, when Xvfb is there); then the target is checked and a
# report printed. lvp packs, lists, verifies and extracts the same machine on
# the way. Each machine is a Wine prefix of its own below BUILD_DIR/demo.
# Usage: demo.sh BUILD_DIR
set -euo pipefail
BUILD=$(realpath "${1:-build/win64}")
here=$(cd "$(dirname "$0")" && pwd)
WINE_ROOT="$BUILD/wine"
"$here/wine-template.sh" "$WINE_ROOT"
. "$here/wine-env.sh"
. "$here/x-display.sh"
lumvex_ensure_locale

demo="$BUILD/demo"
SHOT_DIR="$demo/screenshots"
lvp="$BUILD/tools/lvp/lvp.exe"
driver="$BUILD/tools/demo/demo_driver.exe"
lumvex=$(find "$BUILD/app" -maxdepth 1 -name Lumvex.exe | head -n 1)
for f in "$lvp" "$driver" "$lumvex"; do
  [ -f "$f" ] || { echo "demo: $f is missing: build the tree first (make build64)" >&2; exit 1; }
done
rm -rf "$demo"
mkdir -p "$demo" "$SHOT_DIR"

winpath() { printf 'Z:%s' "${1//\//\\}"; }
step() { printf '\n== %s\n' "$*"; }
utf8() { iconv -f GBK -t UTF-8; }

# A machine is a copy of the template prefix; it is switched to the virtual
# display when there is one.
use_machine() {
  export WINEPREFIX="$demo/$1/prefix" HOME="$demo/$1/home"
  if [ ! -d "$WINEPREFIX" ]; then
    mkdir -p "$demo/$1"
    cp -a "$WINE_ROOT/template/prefix" "$WINEPREFIX"
    cp -a "$WINE_ROOT/template/home" "$HOME"
    "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null
    [ -n "${LUMVEX_SCREENSHOT_DIR:-}" ] && use_x11_driver
  fi
  return 0
}
stop_machine() { "$WINESERVER" -k >/dev/null 2>&1 || true; "$WINESERVER" -w >/dev/null 2>&1 || true; }

xvfb_pid="" watcher_pid=""
cleanup() {
  for m in engineering target lvp-target; do
    WINEPREFIX="$demo/$m/prefix" "$WINESERVER" -k >/dev/null 2>&1 || true
  done
  [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -f "$SHOT_DIR"/*.request
  return 0
}
trap cleanup EXIT
if start_display; then
  export LUMVEX_SCREENSHOT_DIR="$SHOT_DIR"
  watch_requests &
  watcher_pid=$!
  echo "demo: dialogs on virtual display $DISPLAY, screenshots in $SHOT_DIR"
else
  unset LUMVEX_SCREENSHOT_DIR DISPLAY
  echo "demo: no virtual display; the dialogs run headless and no screenshots are taken"
fi

step "Engineering machine: the Corvane runtime, its project and driver libraries"
use_machine engineering
"$here/sample-machine.sh" "$BUILD"
eng_c="$WINEPREFIX/drive_c"

# A kernel driver that the engineer adds by hand ("高级"): the installer puts
# it into the system's drivers directory and starts it as a service.
mkdir -p "$eng_c/Tools"
cp "$BUILD/tests/fixtures/driver/LumvexTestDriver.sys" "$eng_c/Tools/"

step "Packing with Lumvex.exe: dialog 130, 高级 adds C:\\Tools\\LumvexTestDriver.sys, output path C:\\Output, 生成"
start=$(date +%s.%N)
"$WINE" "$driver" pack "$(winpath "$lumvex")" 'C:\Engineering' 'C:\Output' \
  'C:\Tools\LumvexTestDriver.sys' </dev/null
end=$(date +%s.%N)
package="$eng_c/Output/Lumvex.lvp"
ls -l "$eng_c/Output"
[ -f "$eng_c/Output/Lumset.exe" ] || { echo "demo: the packager copied no Lumset.exe" >&2; exit 1; }

step "lvp list"
"$WINE" "$lvp" list 'C:\Output\Lumvex.lvp' </dev/null 2>&1 | utf8
step "lvp verify"
"$WINE" "$lvp" verify 'C:\Output\Lumvex.lvp' </dev/null 2>&1 | utf8
"$WINE" "$lvp" list --json 'C:\Output\Lumvex.lvp' </dev/null >"$demo/package.json"

step "The same machine packed headless: lvp pack C:\\OutputLvp"
cp "$eng_c/Output/Lumset.exe" "$(dirname "$lvp")/Lumset.exe"
(cd "$eng_c/Engineering" &&
  "$WINE" "$lvp" pack 'C:\OutputLvp' --add 'C:\Tools\LumvexTestDriver.sys' </dev/null 2>&1) | utf8
"$WINE" "$lvp" list --json 'C:\OutputLvp\Lumvex.lvp' </dev/null >"$demo/package-lvp.json"
stop_machine

step "Target machine: Lumset.exe beside the package, chooser, dialog 129, 安装"
use_machine target
tgt_c="$WINEPREFIX/drive_c"
mkdir -p "$tgt_c/Setup"
cp "$eng_c/Output/Lumvex.lvp" "$eng_c/Output/Lumset.exe" "$tgt_c/Setup/"
"$WINE" "$driver" install 'C:\Setup\Lumset.exe' 'C:\Setup' 'C:\Corvane' \
  'C:\CorvaneProjects\Plant1' </dev/null
# The registrations started by the installer run on by themselves.
sleep 3

step "Checking the target"
failures=0
check() {  # check WHAT COMMAND...: prints ok or FAILED
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    printf '  ok      %s\n' "$what"
  else
    printf '  FAILED  %s\n' "$what"
    failures=$((failures + 1))
  fi
}
reg_has() { "$WINE" reg query "$1" ${2:+/v "$2"} </dev/null 2>/dev/null | tr -d '\r' | grep -q -- "${3:-}"; }

# Every entry, at the place its logical directory maps to on the target,
# against its source file on the engineering machine.
compare_entries() {
  python3 - "$demo/package.json" "$eng_c" "$tgt_c" <<'PY'
import filecmp, json, os, sys
package, eng, tgt = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
roots = {"corvane": "Corvane", "project": "CorvaneProjects/Plant1"}
def local(drive_c, windows_path):
    return os.path.join(drive_c, windows_path.split(":", 1)[1].lstrip("\\").replace("\\", "/"))
same = differ = 0
for e in package["entries"]:
    parts = e["logicalDirectory"].split("\\")
    target = os.path.join(tgt, roots[parts[0]], *[p for p in parts[1:] if p], e["fileName"])
    source = local(eng, e["sourcePath"])
    if os.path.isfile(target) and filecmp.cmp(source, target, shallow=False):
        same += 1
    else:
        differ += 1
        print("  FAILED  %s differs from %s" % (target, source))
print("  %s  %d entries restored identical to their source files" % ("ok    " if not differ else "FAILED", same))
sys.exit(1 if differ else 0)
PY
}
compare_entries || failures=$((failures + 1))

ini=$(iconv -f GBK -t UTF-8 <"$tgt_c/windows/win.ini" | tr -d '\r')
ini_has() { grep -qxF "$1" <<<"$ini"; }
check 'WIN.INI ApplicationDirectory=C:\CorvaneProjects\Plant1\' \
  ini_has 'ApplicationDirectory=C:\CorvaneProjects\Plant1\'
check 'WIN.INI ProjectName=Plant1 from ProjTable.dat' ini_has 'ProjectName=Plant1'
check 'WIN.INI CvPktPath=C:\Corvane' ini_has 'CvPktPath=C:\Corvane'
check 'WIN.INI PrjPktPath=C:\CorvaneProjects\Plant1' ini_has 'PrjPktPath=C:\CorvaneProjects\Plant1'
check 'AppID of the history service (LocalService)' \
  reg_has 'HKCR\AppID\{3B1E7C40-9A25-4F6D-8C13-5E02A7D4B961}' LocalService
check 'service Archsvc registered, automatic start' \
  reg_has 'HKLM\System\CurrentControlSet\Services\Archsvc' Start 0x2
check 'service CellGate registered, automatic start' \
  reg_has 'HKLM\System\CurrentControlSet\Services\CellGate' Start 0x2
for lib in PairDrv.dll NetDrv.dll SIMDRV.DLL opcport.dll; do
  check "driver library $lib registered by its regsvr32 command" \
    grep -qi "Corvane\\\\\\\\.*$lib" "$WINEPREFIX/system.reg"
done
check 'kernel driver copied to system32\drivers' \
  cmp "$tgt_c/windows/system32/drivers/LumvexTestDriver.sys" "$eng_c/Tools/LumvexTestDriver.sys"
check 'kernel driver service LumvexTestDriver, automatic start' \
  reg_has 'HKLM\System\CurrentControlSet\Services\LumvexTestDriver' Start 0x2
check 'kernel driver service is a kernel driver (type 1)' \
  reg_has 'HKLM\System\CurrentControlSet\Services\LumvexTestDriver' Type 0x1
desktop=$(find "$tgt_c/users" -path '*/Desktop/Panelrun.lnk' | head -n 1)
startup=$(find "$tgt_c/users" -path '*/StartUp/Panelrun.lnk' | head -n 1)
startmenu=$(find "$tgt_c/users" -path '*/Corvane运行系统/Panelrun.lnk' | head -n 1)
check 'desktop shortcut Panelrun.lnk' test -n "$desktop"
check 'Startup shortcut Panelrun.lnk' test -n "$startup"
check 'Start menu shortcut Corvane运行系统\Panelrun.lnk' test -n "$startmenu"
stop_machine

step "lvp extract of the headless package into a third, clean machine"
use_machine lvp-target
"$WINE" "$lvp" extract "$(winpath "$eng_c/OutputLvp/Lumvex.lvp")" --program-root 'C:\Corvane' \
  --project-root 'C:\CorvaneProjects\Plant1' </dev/null 2>&1 | utf8
lvp_c="$WINEPREFIX/drive_c"
check 'lvp extract gives the same files as the installer' \
  diff -r -x '*.log' "$lvp_c/Corvane" "$tgt_c/Corvane"
check 'lvp pack and the packager dialog made the same entries' \
  python3 -c '
import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:3])
key = lambda p: [(e["fileName"], e["logicalDirectory"], e["size"], e["commandLine"]) for e in p["entries"]]
sys.exit(key(a) != key(b))' "$demo/package.json" "$demo/package-lvp.json"
stop_machine

read -r entries size stored < <(python3 -c '
import json, sys
p = json.load(open(sys.argv[1]))
print(p["count"], p["totalSize"], p["totalStored"])' "$demo/package.json")

step "Report"
printf 'package          %s\n' "$package"
printf 'entries          %s\n' "$entries"
printf 'bytes in files   %s\n' "$size"
printf 'bytes stored     %s (package file %s bytes)\n' "$stored" "$(stat -c %s "$package")"
printf 'packing time     %.1f s (through the dialog)\n' "$(echo "$end - $start" | bc -l)"
printf 'target checks    %s failed\n' "$failures"
shots=$(find "$SHOT_DIR" -name '*.png' | sort)
if [ -n "$shots" ]; then
  echo "screenshots:"
  sed 's/^/  /' <<<"$shots"
else
  echo "screenshots      none (no virtual display)"
fi
[ "$failures" -eq 0 ]
