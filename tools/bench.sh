#!/usr/bin/env bash
# Builds the program and runs the benchmarks and the start-up measurements (median of 20).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$(mktemp -d)" XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
./build/bench/tessivar_bench "$@"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
run() { for _ in $(seq 20); do "$@" 2>/dev/null | awk -v k="$KEY" '$1==k {print $2}'; done | median; }
KEY=first_paint_ms
bare=$(run ./build/bench/tessivar_bench_bare)
splash=$(TESSIVAR_BENCH_MODE=splash run ./build/bench/tessivar_bench_startup)
main=$(TESSIVAR_BENCH_MODE=main run ./build/bench/tessivar_bench_startup)
KEY=peak_rss_kb
bare_rss=$(run ./build/bench/tessivar_bench_bare)
KEY=peak_rss_kb_after_start
start_rss=$(TESSIVAR_BENCH_MODE=styles run ./build/bench/tessivar_bench_startup)
KEY=peak_rss_kb_after_styles
styles_rss=$(TESSIVAR_BENCH_MODE=styles run ./build/bench/tessivar_bench_startup)
KEY=rss_kb_after_start
now_start=$(TESSIVAR_BENCH_MODE=styles run ./build/bench/tessivar_bench_startup)
KEY=rss_kb_after_styles
now_styles=$(TESSIVAR_BENCH_MODE=styles run ./build/bench/tessivar_bench_startup)
awk -v ns="$now_start" -v nt="$now_styles" -v b="$bare" -v s="$splash" -v m="$main" -v br="$bare_rss" -v sr="$start_rss" -v st="$styles_rss" 'BEGIN {
  printf "bare window first paint   %8.2f ms\n", b
  printf "splash first paint        %8.2f ms  (%.2fx bare)\n", s, s / b
  printf "main window first paint   %8.2f ms  (%.2fx bare, from the open timer)\n", m, m / b
  printf "bare window peak memory   %8d KB\n", br
  printf "after start peak memory   %8d KB  (%.2fx bare)\n", sr, sr / br
  printf "after ten styles x3       %8d KB  (%.2fx bare)\n", st, st / br
  printf "resident after start      %8d KB\n", ns
  printf "resident after styles x3  %8d KB\n", nt
}'
