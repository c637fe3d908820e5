#!/bin/sh
# Contact sheets of the generated pictures, for looking at them.
#   tools/runeart/contact_sheet.sh [DATA_DIR] [OUT_DIR]
# Writes OUT_DIR/style1.png, style2.png, ... (one a style, 41 stones each, labelled by state),
# OUT_DIR/overview.png (a few states of every style), OUT_DIR/pairs.png (the
# reversible runes both ways up at spread size) and OUT_DIR/pictures.png.
set -eu
data=${1:-$(dirname "$0")/../../data}
out=${2:-/tmp/contact}
mkdir -p "$out"
bg='#3a4250'
# The styles are the folders style1, style2, ... that DATA_DIR/styles holds.
styles=
s=1
while [ -d "$data/styles/style$s" ]; do styles="$styles $s"; s=$((s + 1)); done
for s in $styles; do
  dir="$data/styles/style$s"
  [ -d "$dir" ] || continue
  montage -font DejaVu-Sans -background "$bg" -fill white -pointsize 11 -label '%t' "$dir"/rune*.gif \
    -tile 9x -geometry +3+3 "$out/style$s.png"
done
# Overview: the same states across all styles, one style per row.
set --
for s in $styles; do
  for st in 00 10 04 20 19 13 25 24; do
    set -- "$@" "$data/styles/style$s/rune$st.gif"
  done
done
montage -background "$bg" "$@" -tile 8x -geometry +2+2 "$out/overview.png"
# Spread size: every reversible rune upright and turned, one style per row, as
# small as a spread shows them (56 x 74), to judge whether the two are told apart.
set --
for s in $styles; do
  for pair in 00:25 02:26 03:27 04:28 05:29 06:30 09:31 10:32 11:33 13:34 14:35 15:36 16:37 17:38 19:39 20:40; do
    set -- "$@" "$data/styles/style$s/rune${pair%:*}.gif" "$data/styles/style$s/rune${pair#*:}.gif"
  done
done
montage -background "$bg" "$@" -filter Triangle -resize '56x74!' -tile 32x -geometry +1+2 "$out/pairs.png"
pics="$data/pictures"
if [ -d "$pics" ]; then
  montage -font DejaVu-Sans -background "$bg" -fill white -pointsize 12 -label '%f %wx%h' "$pics"/*.png \
    -tile 4x -geometry '+6+6' "$out/pictures.png"
fi
echo "contact sheets in $out"
