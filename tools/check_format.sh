#!/usr/bin/env bash
# Checks that every tracked .cpp and .h file is laid out as the root .clang-format says, and
# lists the files that clang-format-14 would change.
#
#   tools/check_format.sh
#
# Exit status 0 when every file is in form, 1 when some are not (each named on standard
# error, with the command that puts them right). Changes no file.
set -euo pipefail
exec </dev/null
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || { echo "check_format: $format is not installed" >&2; exit 1; }

# Each file is formatted on its own, all cores at once; a file is named when the formatted
# text differs from what is on disk.
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "check_format: no tracked .cpp or .h files found" >&2; exit 1; }
export format
mapfile -t differ < <(printf '%s\0' "${files[@]}" | xargs -0 -n 8 -P "$(nproc)" sh -c '
    for f; do
        "$format" --style=file "$f" | cmp -s - "$f" || printf "%s\n" "$f"
    done' sh | sort)

if [ ${#differ[@]} -gt 0 ]; then
    {
        echo "check_format: ${#differ[@]} of ${#files[@]} files are not laid out as .clang-format says:"
        printf '  %s\n' "${differ[@]}"
        echo "Put them right with: $format -i FILE..."
    } >&2
    exit 1
fi
echo "check_format: all ${#files[@]} .cpp and .h files are laid out as .clang-format says"
