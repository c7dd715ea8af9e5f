#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""check_book_names.py on .po files and book tables made here from the transcriptions, as they
should be and with the faults a translation or a build may bring; it must find each fault, say
where, and pass the rest. Usage: test_check_book_names.py ROOT (the project's sources)."""

import json
import subprocess
import sys
import tempfile
import unicodedata
import unittest
from pathlib import Path

Here = Path(__file__).resolve().parent
Checker = Here / "check_book_names.py"
sys.path.insert(0, str(Here))
import check_book_names  # noqa: E402

Root = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Here.parents[2]
BookTable = Root / "rules" / "booktable.cpp"
English = check_book_names.read_english(BookTable)
Books = {code: check_book_names.read_transcription(Here / f"{code}.tsv") for code in check_book_names.PoFiles}

Header = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Language: {}\\n"\n\n'


def po_entry(english, given, field, fuzzy=False):
    context = f"book {'abbreviation' if field == 'abbreviation' else 'full name'}"
    flags = "#, fuzzy\n" if fuzzy else ""
    return f'{flags}msgctxt "{context}"\nmsgid "{english}"\nmsgstr "{given}"\n\n'


def po_text(code, books, change=None):
    """A .po file of `books`; change(step, field, english, given) may return another entry's text."""
    parts = [Header.format(code), 'msgctxt "button"\nmsgid "Hint"\nmsgstr "?"\n\n']
    for step, (english_row, row) in enumerate(zip(English, books), 1):
        for field, english, given in zip(check_book_names.Fields, english_row, row):
            entry = change(step, field, english, given) if change else None
            parts.append(entry if entry is not None else po_entry(english, given, field))
    return "".join(parts)


class CheckerRun(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="bookorder-po-"))
        self.addCleanup(subprocess.run, ["rm", "-rf", str(self.folder)])
        self.po = self.folder / "po"
        self.po.mkdir()
        for code, name in check_book_names.PoFiles.items():
            (self.po / name).write_text(po_text(code, Books[code]), encoding="utf-8")

    def run_checker(self, *arguments):
        done = subprocess.run([sys.executable, str(Checker), "--booktable", str(BookTable), *arguments],
                              capture_output=True, text=True, encoding="utf-8")
        return done.returncode, done.stdout + done.stderr

    def assert_finds(self, arguments, expected):
        code, output = self.run_checker(*arguments)
        self.assertEqual(code, 1, f"expected a failure, saw exit {code}:\n{output}")
        found = [line for line in output.splitlines() if not line.startswith("book names:")]
        self.assertEqual(found, expected, f"the checker printed:\n{output}")

    def test_files_as_they_should_be_pass(self):
        tables = {code: {"names": [row[0] for row in rows], "abbreviations": [row[1] for row in rows]}
                  for code, rows in Books.items()}
        (self.folder / "booktables.json").write_text(json.dumps(tables, ensure_ascii=False), encoding="utf-8")
        code, output = self.run_checker("--po", str(self.po), "--json", str(self.folder / "booktables.json"))
        self.assertEqual(code, 0, output)

    def test_multiline_and_escaped_strings_are_read_whole(self):
        def split(step, field, english, given):
            if step == 22 and field == "name":
                # msgid split as msgmerge wraps a long line, msgstr across three literals.
                return (f'msgctxt "book full name"\nmsgid ""\n"{english[:4]}"\n"{english[4:]}"\n'
                        f'msgstr ""\n"{given[:2]}"\n"{given[2:]}"\n\n')
            if step == 2 and field == "abbreviation":
                return f'msgctxt "book abbreviation"\nmsgid "{english}"\nmsgstr "\\"{given}\\""\n\n'
            return None
        (self.po / "fr.po").write_text(po_text("fr", Books["fr"], split), encoding="utf-8")
        self.assert_finds(["--po", str(self.po)], [
            "fr step 2 (abbreviation): fr.po has '\"Ex\"', transcription has 'Ex'"])

    def test_each_fault_of_a_translation_is_found_at_its_step(self):
        def faults(step, field, english, given):
            if step == 1 and field == "abbreviation":
                return po_entry(english, given, field, fuzzy=True)
            if step == 9 and field == "name":
                return po_entry(english, "", field)
            if step == 45 and field == "name":
                return po_entry(english, unicodedata.normalize("NFD", given), field)
            if step == 66 and field == "abbreviation":
                # The abbreviation's message lost, an obsolete one left in its place.
                return f'#~ msgctxt "book abbreviation"\n#~ msgid "{english}"\n#~ msgstr "{given}"\n\n'
            # Two books' abbreviations swapped.
            if step in (59, 65) and field == "abbreviation":
                return po_entry(english, Books["de"][124 - step - 1][1], field)
            return None
        (self.po / "de.po").write_text(po_text("de", Books["de"], faults), encoding="utf-8")
        (self.po / "ko.po").unlink()
        self.assert_finds(["--po", str(self.po)], [
            "de step 1 (abbreviation): de.po has '1Mo' (fuzzy, so gettext leaves it untranslated), transcription has '1Mo'",
            "de step 9 (name): de.po has '' (no translation), transcription has '1. Samuel'",
            "de step 45 (name): de.po has 'Ro\u0308mer' (the same letters, but not in Unicode's composed form (NFC)), "
            "transcription has 'Römer'",
            "de step 59 (abbreviation): de.po has 'Jud', transcription has 'Jak'",
            "de step 65 (abbreviation): de.po has 'Jak', transcription has 'Jud'",
            "de step 66 (abbreviation): de.po has nothing (no message for abbreviation msgid 'Rev'), transcription has 'Offb'",
            f"ko: no {self.po / 'ko.po'}"])

    def test_tables_of_a_build_are_read_by_step(self):
        tables = {code: {"names": [row[0] for row in rows], "abbreviations": [row[1] for row in rows]}
                  for code, rows in Books.items()}
        tables["zh-Hant"]["names"][17], tables["zh-Hant"]["names"][18] = tables["zh-Hant"]["names"][18:16:-1]
        tables["es"]["abbreviations"].pop()
        del tables["ko"]
        path = self.folder / "booktables.json"
        path.write_text(json.dumps(tables, ensure_ascii=False), encoding="utf-8")
        expected = [f"es step {step} (abbreviation): booktables.json has nothing (its 'abbreviations' is not a list of 66), "
                    f"transcription has {Books['es'][step - 1][1]!r}" for step in range(1, 67)]
        expected += [f"ko: booktables.json has no table 'ko' (it has {sorted(tables)})",
                     "zh-Hant step 18 (name): booktables.json has '詩篇', transcription has '約伯記'",
                     "zh-Hant step 19 (name): booktables.json has '約伯記', transcription has '詩篇'"]
        self.assert_finds(["--json", str(path)], expected)

    def test_missing_translations_fail_and_say_so(self):
        code, output = self.run_checker("--po", str(self.folder / "absent"))
        self.assertEqual(code, 1, output)
        self.assertIn("the translations' .po files are not there to check", output)


if __name__ == "__main__":
    unittest.main(verbosity=2)
