#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz/targets.txt natively with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, under build/fuzz (apart
# from the Windows build trees), and runs each: first every input in
# tests/fuzz/regressions/NAME once, then fuzzing for SECONDS from the seeds in
# tests/fuzz/corpus/NAME. Exits non-zero when a target fails to build or
# crashes, printing the crashing input's path.
#
# Usage: fuzz.sh [--seconds N] [TARGET...]   build and run (default 60 s, all targets)
#        fuzz.sh --list                      the target names
#        fuzz.sh --make-seeds                rewrite the seed corpus with tests/fuzz/MakeSeeds.cpp
# Needs clang, libclang-rt-14-dev and zlib1g-dev (scripts/setup.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build/fuzz"
targets_file="$top/tests/fuzz/targets.txt"

seconds=60
names=()
while (($#)); do
  case "$1" in
    --seconds)
      seconds=${2:?--seconds needs a number}
      shift 2
      ;;
    --list)
      grep -v '^[[:space:]]*\(#\|$\)' "$targets_file" | cut -d'|' -f1 | tr -d ' '
      exit 0
      ;;
    --make-seeds)
      mkdir -p "$out"
      # The real writers of the run package and the list file, built natively.
      clang++ -std=c++17 -O1 -finput-charset=UTF-8 -I"$top" \
        "$top/tests/fuzz/MakeSeeds.cpp" "$top/tests/fuzz/NativeCodePage.cpp" \
        "$top/win/Archive.cpp" "$top/win/Errors.cpp" "$top/win/AnsiText.cpp" \
        "$top/package/PackageRecord.cpp" "$top/package/PathMapping.cpp" \
        "$top/package/ZlibStream.cpp" -lz -o "$out/make_seeds"
      "$out/make_seeds" "$top/tests/fuzz/corpus"
      exit 0
      ;;
    -*)
      echo "fuzz: unknown option $1" >&2
      exit 2
      ;;
    *)
      names+=("$1")
      shift
      ;;
  esac
done

# NAME -> "OPTIONS|SOURCES" from the target list.
declare -A options sources
order=()
while IFS='|' read -r name opts srcs; do
  name=$(echo "$name" | tr -d ' ')
  [[ -z "$name" || "$name" == \#* ]] && continue
  options[$name]=$opts
  sources[$name]=$srcs
  order+=("$name")
done <"$targets_file"
((${#names[@]})) || names=("${order[@]}")
for name in "${names[@]}"; do
  [[ -n "${sources[$name]+set}" ]] || {
    echo "fuzz: no target \"$name\" in tests/fuzz/targets.txt" >&2
    exit 2
  }
done

# A target is rebuilt when it is missing or older than one of its sources,
# any header of the tree, the target list or this script.
stale() {
  local bin=$1 src
  [[ -x "$bin" ]] || return 0
  for src in ${sources[$2]}; do [[ "$top/$src" -nt "$bin" ]] && return 0; done
  [[ "$targets_file" -nt "$bin" || "$0" -nt "$bin" ]] && return 0
  [[ -n $(find "$top" -path "$top/build" -prune -o -path "$top/.git" -prune -o \
    \( -name '*.h' -o -name '*.inc' \) -newer "$bin" -print -quit) ]]
}

build() {
  local name=$1 work=$out/$1 src files=()
  local bin=$work/${name}_fuzz
  mkdir -p "$work"
  stale "$bin" "$name" || return 0
  for src in ${sources[$name]}; do files+=("$top/$src"); done
  echo "fuzz: building $name"
  # -fexec-charset is not a clang option: the native build keeps UTF-8 literals.
  nice -n 10 clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -finput-charset=UTF-8 -I"$top" \
    "${files[@]}" -lz -o "$bin.tmp" || return 1
  mv "$bin.tmp" "$bin"
}

# Prints the sanitizer's report from a libFuzzer log and the crashing input:
# the unit libFuzzer wrote, or, when it replayed files, the last one it ran.
report_crash() {
  local name=$1 log=$2 input
  input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
  [[ -n "$input" ]] || input=$(sed -n 's/^Running: \(.*\)$/\1/p' "$log" | tail -n 1)
  echo "fuzz: $name CRASHED" >&2
  grep -E -A 12 '^==[0-9]+== ?ERROR|runtime error|deadly signal|out-of-memory|timeout after' "$log" |
    head -n 24 >&2 || tail -n 24 "$log" >&2
  echo "fuzz: whole log: $log" >&2
  if [[ -n "$input" ]]; then
    echo "fuzz: crashing input: $input" >&2
    [[ "$input" == "$top/tests/fuzz/regressions/"* ]] ||
      echo "fuzz: keep it as a regression: cp $input tests/fuzz/regressions/$name/" >&2
  fi
}

run() {
  local name=$1 work=$out/$1 regressions=() seeds=$top/tests/fuzz/corpus/$1
  local bin=$work/${name}_fuzz log=$work/fuzz.log
  # Fixed limits: an input that takes 10 s or asks for 256 MB at once is a
  # finding, as a reader must refuse a size the file cannot hold.
  local limits=(-timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

  # Inputs that crashed the target once: each is run once, before fuzzing.
  if [[ -d "$top/tests/fuzz/regressions/$name" ]]; then
    mapfile -t regressions < <(find "$top/tests/fuzz/regressions/$name" -type f ! -name '.*' | sort)
  fi
  if ((${#regressions[@]})); then
    if ! "$bin" "${limits[@]}" "${regressions[@]}" >"$work/regressions.log" 2>&1; then
      report_crash "$name" "$work/regressions.log"
      return 1
    fi
    echo "fuzz: $name: ${#regressions[@]} regression inputs pass"
  fi

  # New inputs go to the first directory, under build/, never into the seeds.
  mkdir -p "$work/corpus"
  [[ -d "$seeds" ]] || {
    echo "fuzz: $name has no seed corpus in tests/fuzz/corpus/$name" >&2
    return 1
  }
  # shellcheck disable=SC2086 # the options are words
  if ! nice -n 10 "$bin" -max_total_time="$seconds" "${limits[@]}" ${options[$name]} \
    -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus" "$seeds" >"$log" 2>&1; then
    report_crash "$name" "$log"
    return 1
  fi
  echo "fuzz: $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
    grep -o '[0-9]*$') runs in ${seconds} s, no crash"
}

failed=()
for name in "${names[@]}"; do
  if ! build "$name"; then
    echo "fuzz: $name does not build" >&2
    failed+=("$name")
    continue
  fi
  run "$name" || failed+=("$name")
done
if ((${#failed[@]})); then
  echo "fuzz: FAILED: ${failed[*]}" >&2
  exit 1
fi
