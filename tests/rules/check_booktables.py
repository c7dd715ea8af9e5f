#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the book tables' writer on broken data and checks that it stops, naming the file and line.

Usage: check_booktables.py WRITER ENGLISH_TABLE ENGLISH_WORDS MSGFMT FIXTURES_FOLDER CAPTION_FONT CAPTION_SIZES
Each fixture in FIXTURES_FOLDER (tests/rules/badtables) is a small translation with one fault; the
English table's cases are copies of it with one number or hint changed.
"""

import os
import re
import subprocess
import sys
import tempfile

WRITER, ENGLISH, WORDS, MSGFMT, FIXTURES, FONT, SIZES = (os.path.abspath(path) for path in sys.argv[1:8])

# A fixture, and the lines the writer must print for it (among others: a small fixture leaves most
# books out).
TRANSLATION_CASES = [
    ("broken_entry.po", ["broken_entry.po:17: end-of-line within string"]),
    ("fuzzy_name.po", ['fuzzy_name.po:14: book 1\'s full name (msgid "Genesis") is marked fuzzy']),
    ("missing_book.po", ['missing_book.po:24: book 2\'s full name (msgid "Exodus") is not translated',
                         'missing_book.po:1: no entry for book 2\'s abbreviation (msgid "Ex")']),
    ("shared_abbreviation.po",
     ['shared_abbreviation.po:28: book 2 (2. Mose) has the abbreviation "Mo" of book 1 (1. Mose)']),
    ("no_blank_lines.po",
     ['no_blank_lines.po:24: book 2 (2. Mose) has the abbreviation "Mo" of book 1 (1. Mose)']),
    ("wide_abbreviation.po", ['wide_abbreviation.po:20: book 1\'s abbreviation "1Mose" does not fit its button']),
    ("spaced_abbreviation.po",
     ['spaced_abbreviation.po:20: book 1\'s abbreviation "1 M " does not fit its button']),
    ("old_msgid.po", ['old_msgid.po:15: book 1\'s full name (msgid "Genesis") has the old msgid "Genesys"']),
    ("unknown_message.po", ['unknown_message.po:14: a message the template does not have']),
    ("no_reference.po", ["no_reference.po:1: the header names no X-Book-Order-Reference edition"]),
    ("lost_place.po", ['lost_place.po:16: the word WrongPress "Incorrecto, puntuación {puntos}." does not keep the '
                       'places the game fills: {score}',
                       'lost_place.po:20: the word NewGame "Partida nueva." does not keep the places']),
    ("wide_caption.po", ['wide_caption.po:16: the word ResetCaption "Recommencer" is 45.6 pixels wide at the smallest '
                         'caption size, 7 pixels, and its place holds 31',
                         'wide_caption.po:24: book 2\'s abbreviation "WWWW" is 24.9 pixels wide']),
    ("fuzzy_word.po", ['fuzzy_word.po:14: the word HintCaption (msgid "Hint") is marked fuzzy',
                       'fuzzy_word.po:1: no entry for the word ResetCaption (msgid "Reset")']),
]

# The English table's row for a book, a replacement for part of it, and the line the writer must
# print for the changed copy.
ENGLISH_CASES = [
    ('{ "Gen", "G", "Genesis", 30, 30 }', '{ "Gen", "G", "Genesis", 31, 30 }',
     "Genesis starts on button 31 in the table, on button 30 by the collation of the full names"),
    ('{ "1Sa", "1 S", "1 Samuel", 6, 42 }', '{ "1Sa", "1 S", "1 Samuel", 6, 43 }',
     "step 9 (1 Samuel) is fetched from button 43 in the table, from button 42 by the replay"),
    ('{ "1Sa", "1 S", "1 Samuel", 6, 42 }', '{ "1Sa", "1S", "1 Samuel", 6, 42 }',
     '1 Samuel\'s hint is "1S" in the table, "1 S" by its name'),
]


def run(arguments, folder):
    result = subprocess.run([sys.executable, WRITER, "tables", "--msgfmt", MSGFMT, "--words", WORDS,
                             "--caption-font", FONT, "--caption-sizes", SIZES, *arguments],
                            cwd=folder, capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def check(name, status, output, expected_lines, written):
    faults = []
    if status != 1:
        faults.append(f"exit status {status}, expected 1")
    lines = output.splitlines()
    for expected in expected_lines:
        if not any(line.startswith(expected) for line in lines):
            faults.append(f"no line starting \"{expected}\"")
    if not output.rstrip().endswith("no book tables written: mend the faults above"):
        faults.append("no closing line saying that nothing was written")
    if written:
        faults.append(f"it wrote {', '.join(written)} all the same")
    if faults:
        print(f"FAIL {name}: " + "; ".join(faults) + "\n  it printed:\n    " + "\n    ".join(lines[:12]))
        return False
    print(f"PASS {name}: {expected_lines[0]}")
    return True


def main():
    english_source = open(ENGLISH, encoding="utf-8").read()
    passed = failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        outputs = [os.path.join(scratch, name) for name in ("tables.cpp", "tables.json")]
        writes = ["--cpp", outputs[0], "--json", outputs[1]]
        for fixture, expected in TRANSLATION_CASES:
            status, output = run(["--english", ENGLISH, *writes, fixture], FIXTURES)
            ok = check(fixture, status, output, expected, [o for o in outputs if os.path.exists(o)])
            passed, failed = passed + ok, failed + (not ok)
        for number, (row, changed, message) in enumerate(ENGLISH_CASES, start=1):
            if row not in english_source:
                print(f"FAIL English case {number}: the table has no row {row}")
                failed += 1
                continue
            copy = os.path.join(scratch, "booktable.cpp")
            with open(copy, "w", encoding="utf-8") as table:
                table.write(english_source.replace(row, changed))
            line = english_source[:english_source.index(row)].count("\n") + 1
            status, output = run(["--english", copy, *writes], scratch)
            ok = check(f"English case {number}", status, output, [f"{copy}:{line}: {message}"],
                       [o for o in outputs if os.path.exists(o)])
            passed, failed = passed + ok, failed + (not ok)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
