#!/usr/bin/env bash
# Builds the program and runs the benchmarks, offscreen and on a real X server (an Xvfb of
# 1920 x 1080 started here): the Google Benchmark suite (medians of five repetitions), then
# the start-up and the memory (medians of 20 runs), each beside its fair floor: a window of
# the main window's size that draws one line of text, opened at start-up, or opened as a
# second window inside the running program.
#   bash tools/bench.sh [offscreen|x11]...     (both when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build >/dev/null
platforms=("$@")
[ ${#platforms[@]} -gt 0 ] || platforms=(offscreen x11)
export XDG_CONFIG_HOME="$(mktemp -d)" XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# The median of one key over 20 runs of a command.
run() { local key=$1; shift; for _ in $(seq 20); do "$@" 2>/dev/null | awk -v k="$key" '$1==k {print $2}'; done | median; }

for platform in "${platforms[@]}"; do
  case $platform in
    offscreen) export QT_QPA_PLATFORM=offscreen ;;
    x11)
      display=:$((70 + RANDOM % 100))
      Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
      export QT_QPA_PLATFORM=xcb DISPLAY=$display ;;
    *) echo "unknown platform: $platform" >&2; exit 2 ;;
  esac
  echo "== $platform"
  ./build/bench/tessivar_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ {sub(/_median/, "", $1); printf "%-26s %10.3f %-3s wall %10.3f %-3s CPU\n", $1, $2, $3, $4, $5}'
  bare=$(run first_paint_ms ./build/bench/tessivar_bench_bare)
  text=$(TESSIVAR_BENCH_MODE=text run first_paint_ms ./build/bench/tessivar_bench_bare)
  splash=$(TESSIVAR_BENCH_MODE=splash run first_paint_ms ./build/bench/tessivar_bench_startup)
  main=$(TESSIVAR_BENCH_MODE=main run first_paint_ms ./build/bench/tessivar_bench_startup)
  second=$(TESSIVAR_BENCH_MODE=second run first_paint_ms ./build/bench/tessivar_bench_startup)
  text_rss=$(TESSIVAR_BENCH_MODE=text run peak_rss_kb ./build/bench/tessivar_bench_bare)
  cast_rss=$(TESSIVAR_BENCH_MODE=main run peak_rss_kb_after_cast ./build/bench/tessivar_bench_startup)
  rounds=$(for _ in $(seq 5); do TESSIVAR_BENCH_MODE=styles ./build/bench/tessivar_bench_startup 2>/dev/null |
             awk '/^rss_kb_after_styles_round/ {printf "%s ", $2} END {print ""}'; done |
           awk '{for (i = 1; i <= NF; i++) {s[i] += $i; n[i]++}} END {for (i = 1; i in s; i++) printf "%d ", s[i] / n[i]}')
  awk -v b="$bare" -v t="$text" -v s="$splash" -v m="$main" -v w="$second" -v tr="$text_rss" -v cr="$cast_rss" -v r="$rounds" 'BEGIN {
    printf "bare window, start to first paint         %8.2f ms\n", b
    printf "text window, start to first paint         %8.2f ms\n", t
    printf "splash, start to first paint              %8.2f ms  (%.2fx the text window)\n", s, s / t
    printf "second text window, open to first paint   %8.2f ms\n", w
    printf "main window, open timer to first paint    %8.2f ms  (%.2fx the second text window)\n", m, m / w
    printf "text window, peak memory                  %8d KB\n", tr
    printf "after start and a Runic Cross, peak       %8d KB  (%.2fx the text window)\n", cr, cr / tr
    n = split(r, kb, " ")
    printf "resident after each round of ten styles  "
    for (i = 1; i <= n; i++) printf " %d", kb[i]
    printf " KB (from the second round: %+d KB)\n", kb[n] - kb[2]
  }'
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=; fi
done
