#!/usr/bin/env bash
# Builds the program and runs the benchmarks, offscreen and on a real X server (an Xvfb of
# 1920 x 1080 started here on a display it chooses itself): the Google Benchmark suite
# (medians of five repetitions; a benchmark that times a paint fails the run when one of its
# runs painted nothing), then the start-up (from the process's start) and the memory
# (anonymous and peak resident), medians of 20 runs, each beside its fair floor: a window of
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
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
xvfb_pid=
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=
}
trap 'stop_xvfb; rm -rf "$work"' EXIT

# Starts an Xvfb of our own on a display it finds free itself (-displayfd), and stops the
# run when it does not come up.
start_xvfb() {
  local fifo=$work/displayfd display=
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  # The display number comes down the pipe once the server is ready to take clients.
  read -r -t 10 display <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    cat "$work/xvfb.log" >&2
    echo "tools/bench.sh: Xvfb did not start; no X11 figures" >&2
    exit 1
  fi
  export QT_QPA_PLATFORM=xcb DISPLAY=:$display
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# The median of one key over 20 runs of a command; the run stops when one of them fails or
# does not print the key with a figure above 0 (a clock or a memory count that could not be
# read comes out as 0 or below).
run() {
  local key=$1 i out
  shift
  for i in $(seq 20); do
    out=$("$@" 2>"$work/stderr") || { cat "$work/stderr" >&2; echo "tools/bench.sh: $* failed" >&2; exit 1; }
    echo "$out" | awk -v k="$key" '$1==k && $2 > 0 {print $2; found=1} END {exit !found}' ||
      { echo "tools/bench.sh: $* printed no $key above 0" >&2; exit 1; }
  done | median
}
# The anonymous memory after each of five rounds of all the styles, averaged over five runs;
# the run stops when one of them fails or measures fewer rounds.
style_rounds() {
  local i out kb all=
  for i in $(seq 5); do
    out=$(TESSIVAR_BENCH_MODE=styles TESSIVAR_BENCH_ROUNDS=5 ./build/bench/tessivar_bench_startup 2>"$work/stderr") ||
      { cat "$work/stderr" >&2; echo "tools/bench.sh: the rounds of styles failed" >&2; exit 1; }
    kb=$(echo "$out" | awk '/^anon_kb_after_styles_round/ && $2 > 0 {printf "%s ", $2}')
    [ "$(echo $kb | wc -w)" -eq 5 ] ||
      { echo "tools/bench.sh: a run of the styles measured $(echo $kb | wc -w) of its 5 rounds" >&2; exit 1; }
    all+="$kb"$'\n'
  done
  printf '%s' "$all" | awk '{for (i = 1; i <= NF; i++) {s[i] += $i; n[i]++}} END {for (i = 1; i in s; i++) printf "%d ", s[i] / n[i]}'
}

for platform in "${platforms[@]}"; do
  case $platform in
    offscreen) export QT_QPA_PLATFORM=offscreen; unset DISPLAY ;;
    x11) start_xvfb ;;
    *) echo "unknown platform: $platform" >&2; exit 2 ;;
  esac
  echo "== $platform${DISPLAY:+ (display $DISPLAY)}"
  if ! ./build/bench/tessivar_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
      >"$work/bench.out" 2>"$work/bench.err"; then
    grep -hE 'ERROR OCCURRED|^tessivar_bench:' "$work/bench.err" "$work/bench.out" >&2 || cat "$work/bench.err" >&2
    echo "tools/bench.sh: a benchmark measured nothing; no figures for $platform" >&2
    exit 1
  fi
  awk '/_median/ {sub(/_median/, "", $1); printf "%-26s %10.3f %-3s wall %10.3f %-3s CPU\n", $1, $2, $3, $4, $5}' \
    "$work/bench.out"
  bare=$(run first_paint_ms ./build/bench/tessivar_bench_bare)
  text=$(TESSIVAR_BENCH_MODE=text run first_paint_ms ./build/bench/tessivar_bench_bare)
  splash=$(TESSIVAR_BENCH_MODE=splash run first_paint_ms ./build/bench/tessivar_bench_startup)
  main=$(TESSIVAR_BENCH_MODE=main run first_paint_ms ./build/bench/tessivar_bench_startup)
  second=$(TESSIVAR_BENCH_MODE=second run first_paint_ms ./build/bench/tessivar_bench_startup)
  text_anon=$(TESSIVAR_BENCH_MODE=text run anon_kb ./build/bench/tessivar_bench_bare)
  text_peak=$(TESSIVAR_BENCH_MODE=text run peak_rss_kb ./build/bench/tessivar_bench_bare)
  cast_anon=$(TESSIVAR_BENCH_MODE=main run anon_kb_after_cast ./build/bench/tessivar_bench_startup)
  cast_peak=$(TESSIVAR_BENCH_MODE=main run peak_rss_kb_after_cast ./build/bench/tessivar_bench_startup)
  rounds=$(style_rounds)
  awk -v b="$bare" -v t="$text" -v s="$splash" -v m="$main" -v w="$second" -v ta="$text_anon" \
      -v tp="$text_peak" -v ca="$cast_anon" -v cp="$cast_peak" -v r="$rounds" '
  function goal(ok) { return ok ? "goal met" : "GOAL MISSED" }
  BEGIN {
    printf "bare window, process start to first paint %8.2f ms\n", b
    printf "text window, process start to first paint %8.2f ms\n", t
    printf "splash, process start to first paint      %8.2f ms  (%.2fx the text window)\n", s, s / t
    printf "second text window, open to first paint   %8.2f ms\n", w
    printf "main window, open timer to first paint    %8.2f ms  (%.2fx the second text window)\n", m, m / w
    printf "text window, anonymous memory             %8d KB\n", ta
    printf "text window, peak resident memory         %8d KB\n", tp
    printf "after start and a Runic Cross, anonymous  %8d KB  (%+d KB beside the text window; at most +4096: %s)\n", ca, ca - ta, goal(ca - ta <= 4096)
    printf "after start and a Runic Cross, peak       %8d KB  (%.2fx the text window; at most 1.45x: %s)\n", cp, cp / tp, goal(cp <= 1.45 * tp)
    n = split(r, kb, " ")
    printf "anonymous after each round of ten styles "
    for (i = 1; i <= n; i++) printf " %d", kb[i]
    lo = kb[1]; hi = kb[1]
    for (i = 2; i <= n; i++) { if (kb[i] < lo) lo = kb[i]; if (kb[i] > hi) hi = kb[i] }
    printf " KB (within %d KB; at most 1024: %s)\n", hi - lo, goal(hi - lo <= 1024)
  }'
  stop_xvfb
done
