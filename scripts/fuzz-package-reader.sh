#!/usr/bin/env bash
# Builds the run package reader natively with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and feeds it arbitrary bytes for a while.
# Usage: fuzz-package-reader.sh [SECONDS] (default 60). Needs clang and
# Debian's libclang-rt-14-dev and zlib1g-dev.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build/fuzz"
mkdir -p "$out/corpus"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -finput-charset=UTF-8 -I"$top" \
  "$top/tests/fuzz/PackageReaderFuzz.cpp" "$top/tests/fuzz/NativeCodePage.cpp" \
  "$top/win/Archive.cpp" "$top/win/Errors.cpp" "$top/win/AnsiText.cpp" \
  "$top/package/PackageRecord.cpp" "$top/package/PathMapping.cpp" \
  -lz -o "$out/package_reader_fuzz"
# Seeds: an empty package and one with a record, as the writer lays them out.
printf '%*s' 148 '' | tr ' ' '\0' >"$out/corpus/empty.lvp"
printf '\0\0\0\0' >>"$out/corpus/empty.lvp"
"$out/package_reader_fuzz" -max_total_time="${1:-60}" -max_len=4096 -rss_limit_mb=2048 \
  "$out/corpus"
