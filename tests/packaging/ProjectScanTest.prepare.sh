#!/usr/bin/env bash
# A project tree whose links point back up: A\up -> the project, A\self -> A.
set -e
proj="$WINEPREFIX/drive_c/scanloop/proj"
mkdir -p "$proj/A"
echo top > "$proj/top.dat"
echo inner > "$proj/A/inner.dat"
ln -s .. "$proj/A/up"
ln -s . "$proj/A/self"
