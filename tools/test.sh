#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests into build/ and runs every test;
# runs the spread file and help file readers under libFuzzer for a minute each; then builds
# the tests again with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs them there too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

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
