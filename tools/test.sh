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

# The spread file reader under libFuzzer for a minute, seeded with the format fixtures; a
# crash, a leak or a hang fails the run.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTESSIVAR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$jobs"
corpus=$(mktemp -d)
cp fuzz/corpus/* "$corpus"/
if ! ./build-fuzz/fuzz/fuzz_spreadfile -max_total_time="${TESSIVAR_FUZZ_SECONDS:-60}" -timeout=5 \
    -rss_limit_mb=2048 -artifact_prefix=build-fuzz/ "$corpus" > build-fuzz/fuzz.log 2>&1; then
  tail -n 60 build-fuzz/fuzz.log
  echo "The spread file reader failed under the fuzzer; the input is in build-fuzz/."
  exit 1
fi
grep -E '^Done [0-9]+ runs' build-fuzz/fuzz.log
rm -rf "$corpus"

# The help file reader under libFuzzer for a minute, seeded with the program's help file and
# the damaged files that once brought the program down; a crash, a leak or a hang fails the
# run.
corpus=$(mktemp -d)
cp data/Tessivar.chm fuzz/helpfile/* "$corpus"/
if ! ./build-fuzz/fuzz/fuzz_helpfile -max_total_time="${TESSIVAR_FUZZ_SECONDS:-60}" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix=build-fuzz/ "$corpus" > build-fuzz/fuzz_helpfile.log 2>&1; then
  tail -n 60 build-fuzz/fuzz_helpfile.log
  echo "The help file reader failed under the fuzzer; the input is in build-fuzz/."
  exit 1
fi
grep -E '^Done [0-9]+ runs' build-fuzz/fuzz_helpfile.log
rm -rf "$corpus"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSIVAR_SANITIZE=ON
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs")
