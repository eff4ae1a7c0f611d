# Sourced by the Wine scripts: a quiet, self-contained Wine under the build tree.
# Expects WINE_ROOT (a folder of the build tree that holds the locale, the
# template prefix and the per-run prefixes).
export WINE=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver64
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko prompts, no menu entries in a home directory, and a crash
# ends the process (exit code 5) instead of opening the debugger and hanging.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
# Code page 936 (GBK), as on the target machines. The Linux locale must exist
# or Wine cannot open files with non-ASCII names.
export LOCPATH="$WINE_ROOT/locale"

lumvex_ensure_locale() {
  if [ ! -f "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$LOCPATH"
    localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8" 2>/dev/null || [ -f "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ]
  fi
  # (bash itself cannot load a locale from LOCPATH; only the programs it runs do)
  { export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8; } 2>/dev/null
}

# The Windows user name Wine uses for the shell folders of a prefix.
lumvex_wine_user() { echo "${USER:-$(id -un)}"; }
