#!/usr/bin/env bash
# Makes the template Wine prefix of a build tree once; later calls return at
# once. Creating a prefix takes over ten seconds, copying one under a second,
# so every test program runs in a copy of this template.
# Usage: wine-template.sh WINE_ROOT
set -euo pipefail
WINE_ROOT=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
template="$WINE_ROOT/template"
[ -f "$template/.ready" ] && exit 0
mkdir -p "$WINE_ROOT"
exec 9>"$WINE_ROOT/template.lock"
flock 9
[ -f "$template/.ready" ] && exit 0

lumvex_ensure_locale
tmp=$(mktemp -d "$WINE_ROOT/template.new.XXXXXX")
export WINEPREFIX="$tmp/prefix" HOME="$tmp/home"
mkdir -p "$HOME"
"$WINE" wineboot -i >/dev/null 2>&1 </dev/null
"$WINESERVER" -w

# Shell folders are links into $HOME by default: make them real folders so
# that shortcuts stay inside the prefix.
users="$WINEPREFIX/drive_c/users/$(lumvex_wine_user)"
if [ -d "$users" ]; then
  find "$users" -maxdepth 2 -type l | while read -r link; do
    rm -f "$link" && mkdir -p "$link"
  done
fi

cat > "$tmp/settings.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"SimSun"="WenQuanYi Micro Hei"
"NSimSun"="WenQuanYi Micro Hei"
"SimHei"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"
"MS Sans Serif"="WenQuanYi Micro Hei"
"Microsoft Sans Serif"="WenQuanYi Micro Hei"
"MS Shell Dlg"="WenQuanYi Micro Hei"
"Tahoma"="WenQuanYi Micro Hei"

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Graphics"="null"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="Y"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000001
REG
"$WINE" regedit /S "Z:${tmp//\//\\}\\settings.reg" >/dev/null 2>&1 </dev/null
"$WINESERVER" -w
rm -f "$tmp/settings.reg"

rm -rf "$template"
mkdir -p "$template"
mv "$tmp/prefix" "$template/prefix"
mv "$tmp/home" "$template/home"
rmdir "$tmp"
touch "$template/.ready"
