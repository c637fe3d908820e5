#!/bin/sh
# Contact sheets of the generated pictures, for looking at them.
#   tools/runeart/contact_sheet.sh [DATA_DIR] [OUT_DIR]
# Writes OUT_DIR/style1.png .. style10.png (41 stones each, labelled by state),
# OUT_DIR/overview.png (a few states of every style) and OUT_DIR/pictures.png.
set -eu
data=${1:-$(dirname "$0")/../../data}
out=${2:-/tmp/contact}
mkdir -p "$out"
bg='#3a4250'
for s in 1 2 3 4 5 6 7 8 9 10; do
  dir="$data/styles/style$s"
  [ -d "$dir" ] || continue
  montage -font DejaVu-Sans -background "$bg" -fill white -pointsize 11 -label '%t' "$dir"/rune*.gif \
    -tile 9x -geometry +3+3 "$out/style$s.png"
done
# Overview: the same states across all styles, one style per row.
set --
for s in 1 2 3 4 5 6 7 8 9 10; do
  for st in 00 10 04 20 19 13 25 24; do
    set -- "$@" "$data/styles/style$s/rune$st.gif"
  done
done
montage -background "$bg" "$@" -tile 8x -geometry +2+2 "$out/overview.png"
pics="$data/pictures"
if [ -d "$pics" ]; then
  montage -font DejaVu-Sans -background "$bg" -fill white -pointsize 12 -label '%f %wx%h' "$pics"/*.png \
    -tile 4x -geometry '+6+6' "$out/pictures.png"
fi
echo "contact sheets in $out"
