#!/bin/sh
# Rebuilds the compiled help file data/Tessivar.chm from the HTML sources in
# data/helpfile/ (project Tessivar.hhp, contents Tessivar.hhc, index
# Tessivar.hhk, the topics and styles.css).
#
# The compiler is chmcmd from Debian's fp-utils. That package pulls in the
# whole Free Pascal source tree (about 250 MB), so it is not part of the
# build or CI installs: the compiled file is committed, and this script is
# run by hand after a topic changes:
#
#     apt-get install -y fp-utils
#     tools/build_helpfile.sh
#
# With libchm-bin installed (enum_chmLib), the script also lists the
# topics found in the new file as a quick check.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
src="$root/data/helpfile"
out="$root/data/Tessivar.chm"

if ! command -v chmcmd >/dev/null 2>&1; then
    echo "build_helpfile: chmcmd not found; install it with" \
         "'apt-get install -y fp-utils'" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Compile in a scratch copy, so the source folder stays free of output.
cp "$src"/*.hhp "$src"/*.hhc "$src"/*.hhk "$src"/*.htm "$src"/*.css "$work"/
(cd "$work" && chmcmd --no-html-scan --verbosity 1 Tessivar.hhp)

if [ ! -s "$work/Tessivar.chm" ]; then
    echo "build_helpfile: chmcmd wrote no Tessivar.chm" >&2
    exit 1
fi
cp "$work/Tessivar.chm" "$out"
chmod 0644 "$out"
echo "build_helpfile: wrote $out ($(wc -c < "$out") bytes)"

if command -v enum_chmLib >/dev/null 2>&1; then
    topics=$(enum_chmLib "$out" | grep -c '\.htm$' || true)
    echo "build_helpfile: $topics topics inside"
fi
