#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The books' names and abbreviations that the translations give, against the transcriptions
beside this script, written by hand from each language's reference Bible.

Reads the .po files of a folder (--po), a build's book tables (--json), or both; each book is
found by its English full name or abbreviation, as rules/booktable.cpp (--booktable) has them.
Prints every difference as "<code> step N (what): <source> has X, transcription has Y" and
fails on any. Usage:
  check_book_names.py --booktable rules/booktable.cpp [--po po] [--json build/rules/booktables.json]
"""

import argparse
import json
import re
import sys
import unicodedata
from pathlib import Path

Here = Path(__file__).resolve().parent
StepCount = 66
# The language codes of the transcriptions and the page, with the file each one's .po is.
PoFiles = {
    "es": "es.po",
    "pt-BR": "pt_BR.po",
    "fr": "fr.po",
    "de": "de.po",
    "ko": "ko.po",
    "zh-Hans": "zh_CN.po",
    "zh-Hant": "zh_TW.po",
}
Fields = ("name", "abbreviation")


class Failure(Exception):
    """A file that cannot be read as it must be: the check stops there."""


def read_transcription(path):
    """The transcription's 66 rows as [(full name, abbreviation)], in canonical order."""
    rows = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("#"):
            continue
        fields = line.split("\t")
        where = f"{path}:{number}"
        if len(fields) != 3 or any(not field or field != field.strip() for field in fields):
            raise Failure(f"{where}: expected step, full name and abbreviation, tab-separated, saw {line!r}")
        if fields[0] != str(len(rows) + 1):
            raise Failure(f"{where}: expected step {len(rows) + 1}, saw {fields[0]!r}")
        if unicodedata.normalize("NFC", line) != line:
            raise Failure(f"{where}: not in Unicode's composed form (NFC): {line!r}")
        rows.append((fields[1], fields[2]))
    if len(rows) != StepCount:
        raise Failure(f"{path}: expected {StepCount} books, saw {len(rows)}")
    for index, field in enumerate(Fields):
        seen = {}
        for step, row in enumerate(rows, 1):
            if row[index] in seen:
                raise Failure(f"{path}: step {step} has the {field} {row[index]!r} of step {seen[row[index]]} too")
            seen[row[index]] = step
    return rows


def read_english(path):
    """The English [(full name, abbreviation)] of rules/booktable.cpp, in its order: the msgids."""
    text = path.read_text(encoding="utf-8")
    # A row is { "abbreviation", "hint", "full name", starting button, source button }.
    found = re.findall(r'\{\s*"([^"]*)"\s*,\s*"([^"]*)"\s*,\s*"([^"]*)"\s*,\s*\d+\s*,\s*\d+\s*\}', text)
    if len(found) != StepCount:
        raise Failure(f"{path}: expected {StepCount} book rows {{ \"Gen\", \"G\", \"Genesis\", 30, 30 }}, found {len(found)}")
    return [(name, abbreviation) for abbreviation, _, name in found]


def unquote(text, where):
    """The value of a .po string literal (with its quotes), its C escapes undone."""
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise Failure(f"{where}: expected a quoted string, saw {text!r}")
    escapes = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}
    out = []
    body = iter(text[1:-1])
    for char in body:
        if char == '"':
            raise Failure(f"{where}: an unescaped quote inside {text!r}")
        if char != "\\":
            out.append(char)
            continue
        escaped = next(body, None)
        if escaped not in escapes:
            raise Failure(f"{where}: an escape \\{escaped} that gettext does not know in {text!r}")
        out.append(escapes[escaped])
    return "".join(out)


def read_po(path):
    """Every message of a .po file as dicts of msgctxt, msgid, msgstr and fuzzy, in file order.

    Obsolete messages (#~) are left out; a plural message keeps its first form as msgstr."""
    messages = []
    current = {}
    keyword = None

    def finish():
        nonlocal current, keyword
        if "msgid" in current:
            messages.append(current)
        elif current.get("msgctxt") is not None or "msgstr" in current:
            raise Failure(f"{path}: a message without msgid before line {number}")
        current, keyword = {}, None

    number = 0
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        where = f"{path}:{number}"
        if not line:
            finish()
            continue
        if line.startswith("#"):
            # A comment after a message's strings starts the next message.
            if "msgstr" in current:
                finish()
            if line.startswith("#,"):
                flags = {flag.strip() for flag in line[2:].split(",")}
                current["fuzzy"] = current.get("fuzzy", False) or "fuzzy" in flags
            continue
        if line.startswith('"'):
            if keyword is None:
                raise Failure(f"{where}: a string that continues no keyword: {line!r}")
            current[keyword] += unquote(line, where)
            continue
        found = re.fullmatch(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+(".*")', line)
        if not found:
            raise Failure(f"{where}: not a line of a .po file: {line!r}")
        word, plural_index, literal = found.groups()
        if word in ("msgctxt", "msgid") and "msgstr" in current:
            finish()
        if word == "msgctxt" and "msgid" in current:
            raise Failure(f"{where}: msgctxt after the msgid of its message")
        if word.startswith("msgstr["):
            # The first plural form stands for the message; the others are read and dropped.
            keyword = "msgstr" if plural_index == "0" else "dropped"
        else:
            keyword = word
        current[keyword] = current.get(keyword, "") if keyword == "dropped" else ""
        current[keyword] += unquote(literal, where)
    finish()
    for message in messages:
        if "msgstr" not in message:
            raise Failure(f"{path}: the message {message['msgid']!r} has no msgstr")
    header = next((message for message in messages if message["msgid"] == "" and "msgctxt" not in message), None)
    charset = re.search(r"charset=([^\s;]+)", header["msgstr"]) if header else None
    if not charset or charset.group(1).lower() not in ("utf-8", "utf8"):
        raise Failure(f"{path}: its header names no charset=UTF-8 (saw {charset.group(1) if charset else 'none'})")
    return messages


def po_books(path, english):
    """What the .po file gives each book, as a row per step of {field: (text, problem or None)}."""
    wanted = {(text, field): step for step, row in enumerate(english) for field, text in zip(Fields, row)}
    found = {}
    for message in read_po(path):
        if message.get("msgctxt") is None:
            continue
        field = "abbreviation" if "abbreviation" in message["msgctxt"].lower() else "name"
        key = (message["msgid"], field)
        if key not in wanted:
            continue
        if message.get("fuzzy"):
            given = (message["msgstr"], "fuzzy, so gettext leaves it untranslated")
        elif message["msgstr"] == "":
            given = ("", "no translation")
        else:
            given = (message["msgstr"], None)
        if key in found and found[key] != given:
            given = (f"{found[key][0]!r} and {given[0]!r}", "two messages that disagree")
        found[key] = given
    books = [{} for _ in english]
    for (text, field), step in wanted.items():
        books[step][field] = found.get((text, field), (None, f"no message for {field} msgid {text!r}"))
    return books


def json_books(tables, code):
    """What the build's tables give each book, in the same rows as po_books."""
    table = tables.get(code)
    if not isinstance(table, dict):
        return None
    books = []
    for step in range(StepCount):
        row = {}
        for field, key in zip(Fields, ("names", "abbreviations")):
            column = table.get(key)
            if not isinstance(column, list) or len(column) != StepCount:
                row[field] = (None, f"its {key!r} is not a list of {StepCount}")
            elif not isinstance(column[step], str) or not column[step]:
                row[field] = (None, f"{key}[{step}] is {column[step]!r}")
            else:
                row[field] = (column[step], None)
        books.append(row)
    return books


def differences(code, source, books, transcription):
    """The lines that say where `books` differ from the transcription."""
    lines = []
    for step, (given_row, expected_row) in enumerate(zip(books, transcription), 1):
        for field, expected in zip(Fields, expected_row):
            given, problem = given_row[field]
            if given == expected and problem is None:
                continue
            shown = repr(given) if given is not None else "nothing"
            if given is not None and given != expected and unicodedata.normalize("NFC", given) == expected:
                problem = "the same letters, but not in Unicode's composed form (NFC)"
            note = f" ({problem})" if problem else ""
            lines.append(f"{code} step {step} ({field}): {source} has {shown}{note}, transcription has {expected!r}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--booktable", type=Path, required=True, help="rules/booktable.cpp: the English msgids")
    parser.add_argument("--po", type=Path, help="the folder of the .po files")
    parser.add_argument("--json", type=Path, help="a build's rules/booktables.json")
    parser.add_argument("--transcriptions", type=Path, default=Here, help="the folder of the <code>.tsv files")
    arguments = parser.parse_args()
    if not arguments.po and not arguments.json:
        parser.error("give --po, --json or both")

    try:
        english = read_english(arguments.booktable)
        transcriptions = {code: read_transcription(arguments.transcriptions / f"{code}.tsv") for code in PoFiles}
        lines = []
        if arguments.po:
            if not arguments.po.is_dir():
                raise Failure(f"no folder {arguments.po}: the translations' .po files are not there to check")
            for code, name in PoFiles.items():
                path = arguments.po / name
                if not path.is_file():
                    lines.append(f"{code}: no {path}")
                    continue
                lines += differences(code, name, po_books(path, english), transcriptions[code])
        if arguments.json:
            if not arguments.json.is_file():
                raise Failure(f"no {arguments.json}: build the project, whose rules write the book tables there")
            tables = json.loads(arguments.json.read_text(encoding="utf-8"))
            for code in PoFiles:
                books = json_books(tables, code)
                if books is None:
                    lines.append(f"{code}: {arguments.json.name} has no table {code!r} (it has {sorted(tables)})")
                    continue
                lines += differences(code, arguments.json.name, books, transcriptions[code])
    except (Failure, OSError, UnicodeDecodeError, json.JSONDecodeError) as error:
        print(f"book names: {error}", file=sys.stderr)
        return 1
    for line in lines:
        print(line)
    checked = " and ".join(str(path) for path in (arguments.po, arguments.json) if path)
    if lines:
        print(f"book names: {len(lines)} differences between {checked} and the transcriptions")
        return 1
    print(f"book names: {checked} agree with the transcriptions in {len(PoFiles)} languages, {StepCount} books each")
    return 0


if __name__ == "__main__":
    sys.exit(main())
