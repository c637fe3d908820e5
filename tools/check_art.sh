#!/usr/bin/env bash
# Keeps the artwork in data/ honest: builds the picture generator (tools/runeart), draws every
# stone and picture afresh into a temporary folder and compares them byte for byte with data/;
# checks that `runeart --style N` draws that one style alone; checks the form of the stone
# GIFs (41 a style); and checks that each reversible rune's two stones are told apart at spread size.
#
#   tools/check_art.sh [BUILD_DIR]      (default build/runeart)
#
# Needs no display and reads nothing from standard input. Exit status 0 when everything holds;
# otherwise the first fault is named on standard error.
set -euo pipefail
exec </dev/null
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build/runeart}
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d "${TMPDIR:-/tmp}/check_art.XXXXXX")
cleanup() {
    local rc=$?
    jobs -p | xargs -r kill 2>/dev/null || true
    rm -rf "$tmp"
    exit "$rc"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() {
    echo "check_art: $*" >&2
    exit 1
}

# Runs a command with its output in a log, shown only when it fails.
quiet() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "$* failed"; }
}

start=$(date +%s)
quiet "$tmp/configure.log" cmake -S "$repo/tools/runeart" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
quiet "$tmp/build.log" cmake --build "$build" -j8
built=$(date +%s)

# The checks that only read data/ run while the generator draws.
python3 "$repo/tools/runeart/verify_gifs.py" "$repo/data" >"$tmp/verify.log" 2>&1 &
verify=$!
"$build/runepairs" "$repo/data" --min 8 >"$tmp/pairs.log" 2>&1 &
pairs=$!

quiet "$tmp/all.log" "$build/runeart" "$tmp/all"
quiet "$tmp/one.log" "$build/runeart" "$tmp/one" --style 3

# The styles are those runeart draws; data/styles holds exactly their folders.
drawn=$(cd "$tmp/all/styles" && ls | sort)
[ -n "$drawn" ] || fail "runeart drew no style folders"
held=$(cd "$repo/data/styles" && ls | sort)
[ "$drawn" = "$held" ] ||
    fail "data/styles holds the folders $(echo $held), runeart draws $(echo $drawn); draw them with tools/runeart/generate.sh"
for style in $drawn; do
    for n in $(seq -w 0 40); do
        f=styles/$style/rune$n.gif
        [ -f "$tmp/all/$f" ] || fail "runeart did not draw $f"
        [ -f "$repo/data/$f" ] || fail "data/$f is missing; draw it with tools/runeart/generate.sh"
        cmp -s "$tmp/all/$f" "$repo/data/$f" ||
            fail "data/$f is not what runeart draws; draw it again with tools/runeart/generate.sh"
    done
done
[ -n "$(ls "$tmp/all/pictures")" ] || fail "runeart drew no pictures"
for p in "$tmp/all/pictures"/*; do
    f=pictures/$(basename "$p")
    [ -f "$repo/data/$f" ] || fail "data/$f is missing; draw it with tools/runeart/generate.sh"
    cmp -s "$p" "$repo/data/$f" ||
        fail "data/$f is not what runeart draws; draw it again with tools/runeart/generate.sh"
done

# A run for one style draws that style's 41 stones and nothing else.
others=$(cd "$tmp/one" && find . -type f ! -path './styles/style3/rune*.gif' | sort)
[ -z "$others" ] ||
    fail "runeart --style 3 drew $(echo "$others" | wc -l) files besides style3, $(echo "$others" | head -n 1) first"
[ "$(ls "$tmp/one/styles/style3" | wc -l)" -eq 41 ] || fail "runeart --style 3 did not draw the 41 stones of style3"
diff -rq "$tmp/one/styles/style3" "$tmp/all/styles/style3" >/dev/null ||
    fail "runeart --style 3 drew style3 otherwise than a full run"

wait "$verify" || { cat "$tmp/verify.log" >&2; fail "the stone GIFs in data/styles are not in form"; }
wait "$pairs" || { cat "$tmp/pairs.log" >&2; fail "a reversible rune's two stones are too alike"; }
tail -n 1 "$tmp/pairs.log"
end=$(date +%s)
echo "check_art: data/styles and data/pictures are what runeart draws" \
    "($((built - start)) s to build, $((end - built)) s to draw and compare)"
