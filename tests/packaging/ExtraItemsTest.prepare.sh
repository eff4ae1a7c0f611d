#!/usr/bin/env bash
# A directory with a link back to itself.
set -e
maps="$WINEPREFIX/drive_c/extraloop/maps"
mkdir -p "$maps"
echo m > "$maps/m.txt"
ln -s . "$maps/back"
