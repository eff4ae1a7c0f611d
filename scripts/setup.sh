#!/usr/bin/env bash
# Installs what the build and the tests need, and any further Debian packages
# named as arguments (the benchmark's). Non-interactive and idempotent: a
# second run finds everything in place and installs nothing.
set -euo pipefail

packages=(
  cmake make git
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
  wine64 xvfb xauth imagemagick fonts-wqy-microhei xdotool
  googletest locales python3 bc
  clang libclang-rt-14-dev zlib1g-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # Without --no-install-recommends apt pulls the whole 32-bit Wine stack,
  # which this kernel cannot run.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "setup: toolchain ready"
