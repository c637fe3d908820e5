#!/usr/bin/env python3
"""Checks the form of the help texts in data/help/.

The program reads each text with LF line ends and turns them into CR LF, so
every length here counts a line break as two characters, the way the reading
panel's text box sees it.

Usage: tools/check_helptexts.py [HELP_DIR]
Exits 0 when every text passes, 1 otherwise, printing one line per problem.
"""

import os
import sys

TOLERANCE = 0.05
MAX_MANUAL_LINE = 57
SUMMARY_LENGTH = 393

# file name, heading, target length (CR LF counted as 2), texts that must appear
TEXTS = [
    ("odin.txt", "Odins Rune", 790, ["Using Odins Rune", '"Cast Runes"',
                                     "Three Rune Spread"]),
    ("threerune.txt", "Three Rune Spread", 1050,
     ["Using the Three Rune Spread", "Overview", "Challenge", "Action",
      "right to left", "Five Rune Spread", "Runic Cross"]),
    ("fiverune.txt", "Five Rune Spread", 960,
     ["Using the Five Rune Spread", "Overview", "Challenge", "Action",
      "Sacrifice", "Outcome", "top to bottom"]),
    ("runecross.txt", "Runic Cross", 1030,
     ["Using the Runic Cross", "Past", "Now", "Future", "Foundation",
      "Challenge", "Outcome"]),
    ("threelife.txt", "Three Life Spread", 1260,
     ["Using the Three Life Spread", "Birth and Childhood", "Present",
      "Future in This Life", "Past Incarnation", "Future Incarnation"]),
    ("rectification.txt", "Rectification Spread", 3220,
     ["Using the Rectification Spread", "Draw Another Rune",
      "top to bottom",
      "1. Overview (What Happened?)",
      "2. Thoughts (",
      "3. Correction (What would you have done differently if you had the "
      "chance?)",
      "4. Expectations (What expectations or results would you like to "
      "obtain?)",
      "5. Knowledge (What have you learned from this experience?)"]),
    ("yesno.txt", "Yes or No Spread", 1000,
     ['"Draw another Rune"', "upright", "reversed", "non-reversible"]),
    ("usetessivar.txt", "Using Tessivar", 13700,
     ["Using the Spreads", "Positions", "Right-Click menus",
      "Keyboard Shortcuts", "Preferences", "General Settings",
      "Appearance Settings", "Restore Defaults", "View the Runes",
      "Saving Your Rune Spreads", "Loading a Saved Spread",
      "Printing Rune Spreads", "Copying the Rune Spread to the Clipboard",
      "The Spread Editor", "Remember Edited Spreads", "System Requirements",
      "Troubleshooting", "Help > Contents", "Help > About", "F1",
      "space bar", "Non-Reversible", "Show Reversed", "Show Upright",
      "Draw Another Rune", '"Default Spread"',
      '"Default Save/Load Directory"', '"Rune Style"', "Qt 6", "Linux"]),
    ("runehistory.txt", "History of Runes", 1360,
     ["Viking", "Tarot", "I Ching", "Gothic", "25 runes", "16", "pouch"]),
]

SUMMARY_FILE = "printsummary.txt"


def panel_length(text):
    """Length as the text box holds it: every LF becomes CR LF."""
    return len(text) + text.count("\n")


def printable(text):
    return all(ch == "\n" or 32 <= ord(ch) <= 126 for ch in text)


def read(path, problems):
    name = os.path.basename(path)
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as err:
        problems.append(f"{name}: cannot be read ({err.strerror})")
        return None
    if b"\r" in raw:
        problems.append(f"{name}: holds CR; write LF line ends only")
    try:
        return raw.decode("ascii")
    except UnicodeDecodeError:
        problems.append(f"{name}: holds bytes outside ASCII")
        return None


def check_text(folder, name, heading, target, required, problems, report):
    path = os.path.join(folder, name)
    text = read(path, problems)
    if text is None:
        return
    text = text.replace("\r", "")
    if not printable(text):
        problems.append(f"{name}: holds characters that are not printable "
                        "ASCII")
    start = "\n" + heading + "\n\n"
    if not text.startswith(start):
        problems.append(f"{name}: does not start with an empty line, "
                        f"the heading {heading!r} and an empty line")
    length = panel_length(text)
    low, high = target * (1 - TOLERANCE), target * (1 + TOLERANCE)
    if not low <= length <= high:
        problems.append(f"{name}: {length} characters, wanted "
                        f"{int(low + 0.999)}..{int(high)} (about {target})")
    if name == "usetessivar.txt":
        for number, line in enumerate(text.split("\n"), 1):
            if len(line) > MAX_MANUAL_LINE:
                problems.append(f"{name}:{number}: line of {len(line)} "
                                f"characters, at most {MAX_MANUAL_LINE}")
    for line in text.split("\n"):
        if line != line.rstrip(" "):
            problems.append(f"{name}: a line ends in blanks: {line!r}")
            break
    if "\n\n\n\n" in text:
        problems.append(f"{name}: more than two empty lines in a row")
    flat = " ".join(text.split()).lower()
    for phrase in required:
        if " ".join(phrase.split()).lower() not in flat:
            problems.append(f"{name}: does not mention {phrase!r}")
    report.append((name, length, target))


def check_summary(folder, problems, report):
    path = os.path.join(folder, SUMMARY_FILE)
    text = read(path, problems)
    if text is None:
        return
    if text.endswith("\n"):
        text = text[:-1]
    if "\n" in text or "\r" in text:
        problems.append(f"{SUMMARY_FILE}: must be one paragraph without "
                        "line breaks")
    if not printable(text):
        problems.append(f"{SUMMARY_FILE}: holds characters that are not "
                        "printable ASCII")
    if len(text) != SUMMARY_LENGTH:
        problems.append(f"{SUMMARY_FILE}: {len(text)} characters, wanted "
                        f"exactly {SUMMARY_LENGTH}")
    sentences = sum(text.count(end + " ") for end in ".!?")
    if text[-1:] in ".!?":
        sentences += 1
    if sentences != 4:
        problems.append(f"{SUMMARY_FILE}: {sentences} sentences, wanted 4")
    for phrase in ['"No Summary"', '"Cancel Print"', "summary"]:
        if phrase not in text:
            problems.append(f"{SUMMARY_FILE}: does not mention {phrase!r}")
    report.append((SUMMARY_FILE, len(text), SUMMARY_LENGTH))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, "..", "data",
                                                        "help")
    problems, report = [], []
    for name, heading, target, required in TEXTS:
        check_text(folder, name, heading, target, required, problems, report)
    check_summary(folder, problems, report)
    for name, length, target in report:
        print(f"{name:20} {length:6} (target {target})")
    for problem in problems:
        print("FAIL " + problem)
    failed = {problem.split(":")[0] for problem in problems}
    total = len(TEXTS) + 1
    print(f"{total - len(failed)} passed, {len(failed)} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
