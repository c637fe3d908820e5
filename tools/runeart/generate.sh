#!/bin/sh
# Rebuilds the artwork generator and draws every picture into data/:
#   tools/runeart/generate.sh [BUILD_DIR]
# The output is the same, byte for byte, on every run.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-$repo/build/runeart}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
QT_QPA_PLATFORM=offscreen "$build/runeart" "$repo/data"
python3 "$here/verify_gifs.py" "$repo/data"
QT_QPA_PLATFORM=offscreen "$build/runepairs" "$repo/data" --min 8
