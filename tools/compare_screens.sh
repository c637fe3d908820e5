#!/usr/bin/env bash
# Draws the main window's screens (every spread, a hover on each, every style, a resize) with
# the working tree and with a reference commit, and compares them pixel for pixel.
#   bash tools/compare_screens.sh [REF]     (REF defaults to HEAD)
# Both builds must have bench/bench_screens.cpp. Exits non-zero when any picture differs.
set -euo pipefail
cd "$(dirname "$0")/.."
ref=${1:-HEAD}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The reference tree as files of its own: the repository and its worktrees stay as they are.
mkdir "$work/ref"
git archive --format=tar "$ref" | tar -x -C "$work/ref"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tessivar_screens >/dev/null
cmake -S "$work/ref" -B "$work/ref-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSIVAR_TESTS=OFF >/dev/null
cmake --build "$work/ref-build" --target tessivar_screens >/dev/null
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
./build/bench/tessivar_screens "$work/now" 2>/dev/null
"$work/ref-build/bench/tessivar_screens" "$work/before" 2>/dev/null
status=0
for before in "$work"/before/*.png; do
  name=$(basename "$before")
  if [ ! -f "$work/now/$name" ]; then echo "missing: $name"; status=1; continue; fi
  differing=$(compare -metric AE "$before" "$work/now/$name" null: 2>&1 || true)
  if [ "$differing" != "0" ]; then echo "differs: $name ($differing pixels)"; status=1; fi
done
[ $status -eq 0 ] && echo "all $(ls "$work"/before/*.png | wc -l) screens are the same as at $ref"
exit $status
