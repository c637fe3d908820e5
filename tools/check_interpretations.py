#!/usr/bin/env python3
"""Check data/interpretations.txt, the reading texts of the 41 rune states.

Usage: check_interpretations.py [path]   (default: ../data/interpretations.txt
next to this script).  Prints every problem found and exits with 1 if there is
any, otherwise prints a short summary and exits with 0.
"""

import re
import sys
from pathlib import Path

# Length of each state's text, in RuneState order (0..40).
EXPECTED_LENGTHS = [
    288, 239, 268, 304, 273, 207, 297, 342, 244, 231,
    469, 182, 256, 320, 395, 280, 331, 258, 417, 483,
    426, 322, 434, 499, 582, 256, 301, 241, 389, 298,
    324, 506, 360, 210, 478, 297, 356, 310, 265, 320,
    428,
]
EXPECTED_TOTAL = 13686
STATE_COUNT = 41

# Sentences are normally parted by two blanks; a handful of one- or
# three-blank partings are tolerated across the whole file.
MAX_ODD_SEPARATORS = 4

SENTENCE_GAP = re.compile(r"[.!?](?P<gap> +)(?=\S)")
BLANK_RUN = re.compile(r" {2,}")
DOUBLED_WORD = re.compile(r"\b(\w+) +\1\b", re.IGNORECASE)


def check_line(number, text, problems):
    """Check one state's text; returns the number of odd sentence gaps."""
    where = f"state {number}"
    expected = EXPECTED_LENGTHS[number]
    if len(text) != expected:
        problems.append(f"{where}: length {len(text)}, expected {expected} "
                        f"({len(text) - expected:+d})")
    for pos, ch in enumerate(text):
        if not 32 <= ord(ch) <= 126:
            problems.append(f"{where}: non-printable or non-ASCII character "
                            f"{ch!r} at column {pos}")
    if '"' in text:
        problems.append(f"{where}: contains a double quote at column "
                        f"{text.index(chr(34))}")
    if text != text.strip(" "):
        problems.append(f"{where}: leading or trailing blank")
    if not text:
        problems.append(f"{where}: empty text")
    elif text[-1] not in ".!?":
        problems.append(f"{where}: does not end with a full stop")

    odd = 0
    gap_starts = set()
    for match in SENTENCE_GAP.finditer(text):
        gap = len(match.group("gap"))
        gap_starts.add(match.start("gap"))
        if gap == 2:
            continue
        if gap in (1, 3):
            odd += 1
        else:
            problems.append(f"{where}: {gap} blanks between sentences at "
                            f"column {match.start('gap')}")
    for match in BLANK_RUN.finditer(text):
        if match.start() not in gap_starts:
            problems.append(f"{where}: {len(match.group())} blanks inside a "
                            f"sentence at column {match.start()}")
    for match in DOUBLED_WORD.finditer(text):
        problems.append(f"{where}: doubled word '{match.group(1)}' at column "
                        f"{match.start()}")
    return odd


def main(argv):
    if len(argv) > 1:
        path = Path(argv[1])
    else:
        path = Path(__file__).resolve().parent.parent / "data" / "interpretations.txt"
    try:
        raw = path.read_bytes()
    except OSError as err:
        print(f"{path}: {err.strerror}")
        return 1

    problems = []
    if b"\r" in raw:
        problems.append("file contains carriage returns; lines must end with LF only")
    if not raw.endswith(b"\n"):
        problems.append("last line does not end with LF")
    text = raw.decode("ascii", errors="replace")
    lines = [line.rstrip("\r") for line in text.split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) != STATE_COUNT:
        problems.append(f"{len(lines)} lines, expected {STATE_COUNT}")

    odd_total = 0
    for number, line in enumerate(lines[:STATE_COUNT]):
        odd_total += check_line(number, line, problems)

    total = sum(len(line) for line in lines[:STATE_COUNT])
    if total != EXPECTED_TOTAL:
        problems.append(f"total length {total}, expected {EXPECTED_TOTAL}")
    if odd_total > MAX_ODD_SEPARATORS:
        problems.append(f"{odd_total} sentence gaps of one or three blanks, "
                        f"at most {MAX_ODD_SEPARATORS} allowed")

    for problem in problems:
        print(problem)
    if problems:
        print(f"FAILED: {len(problems)} problem(s) in {path}")
        return 1
    print(f"OK: {len(lines)} texts, {total} characters, "
          f"{odd_total} sentence gap(s) of one or three blanks")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
