#!/usr/bin/env bash
# The benchmark (make bench): times lvp pack and lvp extract of a generated
# corpus under Wine against native zip -6 -r and unzip -q, and against a
# floor program that only creates the same files under Wine; measures lvp's
# peak memory for a 1.5 GiB file. Prints a table and writes it to
# BUILD_DIR/bench/results.md. A figure that misses its target prints FAIL;
# the script still exits 0 (it measures, it does not test).
# Usage: bench.sh [BUILD_DIR]   (default build/win64; build it first)
# Environment: LUMVEX_BENCH_SCALE (default 1) shrinks the corpus,
# LUMVEX_BENCH_ROUNDS (default 3) sets the rounds, LUMVEX_BENCH_BIG_MIB
# (default 1536) the size of the large file.
set -euo pipefail
BUILD=$(realpath "${1:-build/win64}")
here=$(cd "$(dirname "$0")" && pwd)

# The native tools it compares with, and GNU time for peak memory; installed
# here only, as the build and the tests do not need them.
"$here/setup.sh" zip unzip pigz time python3

WINE_ROOT="$BUILD/wine"
"$here/wine-template.sh" "$WINE_ROOT"
. "$here/wine-env.sh"
lumvex_ensure_locale

# The benchmark's own machine: a copy of the template prefix, kept between
# runs (the registry and profile keys are written by the benchmark itself).
bench="$BUILD/bench"
export WINEPREFIX="$bench/prefix" HOME="$bench/home"
if [ ! -f "$bench/prefix.ready" ]; then
  rm -rf "$WINEPREFIX" "$HOME"
  mkdir -p "$bench"
  cp -a "$WINE_ROOT/template/prefix" "$WINEPREFIX"
  cp -a "$WINE_ROOT/template/home" "$HOME"
  touch "$bench/prefix.ready"
fi

status=0
python3 "$here/../bench/run_bench.py" --build "$BUILD" --work "$bench" || status=$?
"$WINESERVER" -k >/dev/null 2>&1 || true
exit $status
