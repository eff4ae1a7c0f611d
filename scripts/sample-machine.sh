#!/usr/bin/env bash
# Sets up a sample engineering machine of the host runtime in a Wine prefix,
# for the demo and for tests of the packager:
#   C:\Corvane                 program root (HKLM App Paths\Corvane6.51, "Path")
#     Atl.dll, Panelrun.exe, Corvane.ini, Archsvc.exe, SIMDRV.DLL, opcport.dll
#     driver\PairDrv.dll, driver\NetDrv.dll, driver\CellGate.exe, config\Fonts.cfg
#   C:\CorvaneProjects\Plant1\ project root (WIN.INI [Corvane50] ApplicationDirectory)
#     Unitcfg.dat, ProjTable.dat and a project tree
#   C:\Engineering\CVPacket.prj the package list file
# The driver libraries are COM servers of the test fixtures, registered with
# regsvr32 so that driver discovery finds them through the registry.
#
# Usage: scripts/sample-machine.sh BUILD_DIR
# With WINEPREFIX pointing at a fresh copy of the template prefix (WINE and
# WINESERVER as scripts/wine-env.sh sets them). Then pack it with
#   cd "$WINEPREFIX/drive_c/Engineering" && $WINE BUILD_DIR/tools/lvp/lvp.exe pack C:\\Output
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?WINEPREFIX must name the prefix to set up}"
if [ -z "${WINE:-}" ] || [ "${LANG:-}" != zh_CN.UTF-8 ] || [ -z "${LOCPATH:-}" ]; then
  # Not called from the test runner: the same quiet Wine with code page 936.
  WINE_ROOT=${WINE_ROOT:-$BUILD_DIR/wine}
  . "$here/wine-env.sh"
  lumvex_ensure_locale
fi
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver64}

maker="$BUILD_DIR/tests/fixtures/sample/MakeSampleMachine.exe"
com="$BUILD_DIR/tests/fixtures/com"
services="$BUILD_DIR/tests/fixtures/services"
for f in "$maker" "$com/PairDrv.dll" "$com/NetDrv.dll" "$com/SIMDRV.DLL" "$com/opcport.dll" "$com/AtlStub.dll"; do
  [ -f "$f" ] || { echo "sample-machine: $f is missing: build the tree first" >&2; exit 1; }
done

c="$WINEPREFIX/drive_c"
mkdir -p "$c/Corvane/driver"

# The registry, the profile, the project tree and the list file.
"$WINE" "$maker" </dev/null

cp "$com/AtlStub.dll" "$c/Corvane/Atl.dll"
cp "$maker" "$c/Corvane/Panelrun.exe"
cp "$com/SIMDRV.DLL" "$com/opcport.dll" "$c/Corvane/"
cp "$com/PairDrv.dll" "$com/NetDrv.dll" "$c/Corvane/driver/"
placeholders=()
for pair in "Archsvc:Corvane/Archsvc.exe" "CellGate:Corvane/driver/CellGate.exe"; do
  name=${pair%%:*} target="$c/${pair#*:}"
  if [ -f "$services/$name.exe" ]; then
    cp "$services/$name.exe" "$target"
  else
    printf 'placeholder for %s.exe: the service fixture was not built\r\n' "$name" > "$target"
    placeholders+=("$name.exe")
  fi
done

# Register the driver libraries where they lie, then wait until the registry
# shows every class (regsvr32 writes them through the library itself).
servers=('C:\Corvane\driver\PairDrv.dll' 'C:\Corvane\driver\NetDrv.dll' 'C:\Corvane\SIMDRV.DLL' 'C:\Corvane\opcport.dll')
for dll in "${servers[@]}"; do
  "$WINE" regsvr32 /s "$dll" </dev/null >/dev/null 2>&1 || true
done
classes=(7C0D3A51-2B64-4E19-A8F3-5D61E0B2C401 7C0D3A51-2B64-4E19-A8F3-5D61E0B2C402
         7C0D3A51-2B64-4E19-A8F3-5D61E0B2C403 7C0D3A51-2B64-4E19-A8F3-5D61E0B2C404
         5D20B9E3-4C71-4A8F-B6E2-19F07C3A8D54)
for id in "${classes[@]}"; do
  for _ in $(seq 1 50); do
    if "$WINE" reg query "HKCR\\CLSID\\{$id}\\InprocServer32" </dev/null >/dev/null 2>&1; then
      continue 2
    fi
    sleep 0.2
  done
  echo "sample-machine: class {$id} did not appear in the registry" >&2
  exit 1
done

echo "sample machine in $WINEPREFIX:"
echo "  program root  C:\\Corvane            ($c/Corvane)"
echo "  project root  C:\\CorvaneProjects\\Plant1\\  ($c/CorvaneProjects/Plant1)"
echo "  list file     C:\\Engineering\\CVPacket.prj"
echo "  drivers       ${servers[*]} (registered)"
if ((${#placeholders[@]})); then
  echo "  placeholders  ${placeholders[*]} (small text files: build the services fixtures for real ones)"
fi
echo "  pack with     cd \"$c/Engineering\" && \$WINE $BUILD_DIR/tools/lvp/lvp.exe pack 'C:\\Output'"
