#!/usr/bin/env bash
# Installs what is missing; checks the rune texts, the help texts and the desktop entry and
# its software centre description; builds the program and its tests into build/ and runs
# every test; installs into a temporary folder and checks what lands there; draws every
# picture afresh and compares it with data/; runs the spread file and help file readers under
# libFuzzer for a minute each; then builds the tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs them there too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Runs one check and, when it fails, says which one before the run stops.
check() {
  local what=$1
  shift
  "$@" || { echo "tools/test.sh: FAILED: $what" >&2; exit 1; }
}

check "data/interpretations.txt is not in form (tools/check_interpretations.py)" \
  python3 tools/check_interpretations.py
check "the help texts in data/help are not in form (tools/check_helptexts.py)" \
  python3 tools/check_helptexts.py
check "desktop-file-validate finds fault with data/desktop/tessivar.desktop" \
  desktop-file-validate data/desktop/tessivar.desktop
check "appstreamcli finds fault with data/desktop/tessivar.metainfo.xml" \
  appstreamcli validate --no-net data/desktop/tessivar.metainfo.xml
check "the sources are not laid out as .clang-format says (tools/check_format.sh)" \
  bash tools/check_format.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

# `cmake --install` into a temporary folder: exactly these files land, the program and its help
# reader executable (the reader reads the help file) and the others copies of their sources, the
# icons of their sizes, and the desktop's own tools read the installed desktop entry, software
# centre description and spread file type.
install_check() {
  local root=$1 f
  local expected=(bin/tessivar
                  bin/tessivar-help-reader
                  share/applications/tessivar.desktop
                  share/icons/hicolor/256x256/apps/tessivar.png
                  share/icons/hicolor/32x32/apps/tessivar.png
                  share/metainfo/example.tessivar.tessivar.metainfo.xml
                  share/mime/packages/tessivar-spread.xml
                  share/tessivar/Tessivar.chm)
  cmake --install build --prefix "$root" > "$root.log" 2>&1 || { cat "$root.log"; return 1; }
  local landed
  landed=$(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  if [ "$landed" != "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)" ]; then
    echo "Installed:"; echo "$landed" | sed 's/^/  /'
    echo "Expected:"; printf '  %s\n' "${expected[@]}"
    return 1
  fi
  for f in tessivar tessivar-help-reader; do
    [ -x "$root/bin/$f" ] || { echo "bin/$f is not executable"; return 1; }
  done
  # The help reader reads the source tree's help file from where it is installed.
  "$root/bin/tessivar-help-reader" data/Tessivar.chm > "$root.help" && [ "$(head -c 8 "$root.help")" = TSVHELP1 ] ||
    { echo "the installed bin/tessivar-help-reader does not read data/Tessivar.chm"; return 1; }
  for f in "data/Tessivar.chm share/tessivar/Tessivar.chm" \
      "data/desktop/tessivar.desktop share/applications/tessivar.desktop" \
      "data/desktop/tessivar.metainfo.xml share/metainfo/example.tessivar.tessivar.metainfo.xml" \
      "data/desktop/tessivar-spread.xml share/mime/packages/tessivar-spread.xml" \
      "data/pictures/icon.png share/icons/hicolor/32x32/apps/tessivar.png" \
      "data/pictures/icon-256.png share/icons/hicolor/256x256/apps/tessivar.png"; do
    set -- $f
    cmp -s "$1" "$root/$2" || { echo "$2 is not a copy of $1"; return 1; }
  done
  for f in 32 256; do
    python3 -c 'import struct, sys
head = open(sys.argv[1], "rb").read(24)
sys.exit(head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (int(sys.argv[2]),) * 2)' \
      "$root/share/icons/hicolor/${f}x$f/apps/tessivar.png" "$f" ||
      { echo "share/icons/hicolor/${f}x$f/apps/tessivar.png is not a $f by $f PNG picture"; return 1; }
  done
  desktop-file-validate "$root/share/applications/tessivar.desktop" || return 1
  # Validates the installed description, its file name against its id and its launchable
  # against the installed entry.
  appstreamcli validate-tree --no-net "$root" > "$root.as" 2>&1 || { cat "$root.as"; return 1; }
  update-mime-database "$root/share/mime" > "$root.mime" 2>&1 || { cat "$root.mime"; return 1; }
  grep -qx 'application/x-tessivar-spread:\*\.spd' "$root/share/mime/globs" ||
    { echo "the installed spread file type does not claim *.spd files"; return 1; }
  echo "The installed files are all there and the desktop's tools read them."
}
install_root=$(mktemp -d)
check "cmake --install into a temporary folder: what lands there is not as it should be" \
  install_check "$install_root/usr"
rm -rf "$install_root"

# The pictures in data/ are what the picture generator draws; it builds under build/runeart.
check "the pictures in data/ are not what tools/runeart draws (tools/check_art.sh)" \
  bash tools/check_art.sh "$PWD/build/runeart"

# The file readers under libFuzzer for a minute each: the spread file reader seeded with the
# format fixtures, the help file reader with the program's help file and the damaged files
# that once brought the program down. A crash, a leak or a hang fails the run, and the input
# that did it is kept in build-fuzz/.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTESSIVAR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$jobs"
fuzz() {
  local target=$1 reader=$2 corpus
  shift 2
  corpus=$(mktemp -d)
  cp "$@" "$corpus"/
  if ! ./build-fuzz/fuzz/"$target" -max_total_time="${TESSIVAR_FUZZ_SECONDS:-60}" -timeout=5 \
      -rss_limit_mb=2048 -artifact_prefix=build-fuzz/ "$corpus" > build-fuzz/"$target".log 2>&1; then
    tail -n 60 build-fuzz/"$target".log
    echo "The $reader failed under the fuzzer; the input is in build-fuzz/."
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' build-fuzz/"$target".log
  rm -rf "$corpus"
}
fuzz fuzz_spreadfile "spread file reader" fuzz/corpus/*
fuzz fuzz_helpfile "help file reader" data/Tessivar.chm fuzz/helpfile/*

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSIVAR_SANITIZE=ON
cmake --build build-asan -j "$jobs"
# Leaks fail the run too; only the one-time allocations of fontconfig and D-Bus are let pass.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs")
