#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the book table of every language from the English table and the translations in po/.

template: the gettext template of the books' names and abbreviations and of the game's words,
          made from the English table (rules/booktable.cpp) and words (rules/words.h).
tables:   each language's table, its starting board collated by ICU for its locale and the rest
          derived from that board, and its words, as C++ for the rules and as JSON; English is
          derived the same way and must give the English table to the letter.
Bad data stops it with "FILE:LINE: what is wrong" for each fault found, and exit status 1.
"""

import argparse
import ast
import gettext
import json
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

import icu
from fontTools.ttLib import TTFont

BOOK_COUNT = 66
# A 25 by 14 pixel button holds about four Latin letters, or two Hangul or Han characters.
ABBREVIATION_WIDTH = 4

ENGLISH_ROW = re.compile(r'^\s*\{ "([^"]*)", "([^"]*)", "([^"]*)", (\d+), (\d+) \},')
# A word's row in rules/words.h: { Word::Name, "English",\n "context" },
WORD_ROW = re.compile(r'\{ Word::(\w+), "((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)" \},')
# A place in a sentence that the game fills: "{score}".
PLACE = re.compile(r"\{(\w+)\}")
# A book's number as a prefix: "1 Samuel", "1. Mose".
NUMBERED_NAME = re.compile(r"^([0-9]+\.?) +(.*)$")


class BadData(Exception):
    """The faults found, each "FILE:LINE: text"."""

    def __init__(self, faults):
        super().__init__("\n".join(faults))
        self.faults = faults


def full_name_context(book):
    return f"Book {book} of 66: its full name, as the reference edition writes it"


def abbreviation_context(book):
    return (f"Book {book} of 66: its abbreviation on a 25 by 14 pixel button, at most about 4 Latin "
            "letters or 2 Hangul or Han characters, and unlike the other 65")


def read_english(path):
    """The English table's rows: (line, abbreviation, hint, full name, starting button, source)."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, start=1):
            match = ENGLISH_ROW.match(line)
            if match:
                abbreviation, hint, name, start, source = match.groups()
                rows.append((number, abbreviation, hint, name, int(start), int(source)))
    if len(rows) != BOOK_COUNT:
        raise BadData([f"{path}:1: {len(rows)} book rows found, {BOOK_COUNT} expected"])
    return rows


def read_words(path):
    """The game's words: (line, name, English, context) in Word's order."""
    with open(path, encoding="utf-8") as header:
        source = header.read()
    words = []
    for match in WORD_ROW.finditer(source):
        line = source[:match.start()].count("\n") + 1
        english, context = (ast.literal_eval(f'"{text}"') for text in match.group(2, 3))
        words.append((line, match.group(1), english, context))
    if not words:
        raise BadData([f"{path}:1: no rows of words found"])
    return words


def read_page_words(path):
    """The page's own words, which only the page shows: (line, name, English, context), as read_words."""
    with open(path, encoding="utf-8") as source_file:
        source = source_file.read()
    try:
        rows = json.loads(source)
    except json.JSONDecodeError as error:
        raise BadData([f"{path}:{error.lineno}: {error.msg}"]) from error
    words = []
    for row in rows:
        at = source.find(f'"name": "{row.get("name", "")}"')
        line = source[:at].count("\n") + 1 if at >= 0 else 1
        if set(row) != {"name", "english", "context"} or not all(isinstance(v, str) and v for v in row.values()):
            raise BadData([f"{path}:{line}: a word needs a name, its English and its context, and nothing else"])
        words.append((line, row["name"], row["english"], row["context"]))
    return words


def places(text):
    return sorted(set(PLACE.findall(text)))


def po_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_template(english_rows, words, output):
    """The translators' template: the books, then `words`, the game's and the page's."""
    lines = ['# The books of the Bible in canonical order, each one\'s full name and abbreviation; then the',
             "# game's words: its buttons' captions, what a screen reader is told, and the spoken answers.",
             "# SPDX-License-Identifier: GPL-3.0-or-later", "#, fuzzy",
             'msgid ""', 'msgstr ""',
             '"Project-Id-Version: bookorder\\n"',
             '"Language: \\n"',
             '"MIME-Version: 1.0\\n"',
             '"Content-Type: text/plain; charset=UTF-8\\n"',
             '"Content-Transfer-Encoding: 8bit\\n"',
             '"X-Book-Order-Reference: \\n"', ""]
    for book, (_, abbreviation, _, name, _, _) in enumerate(english_rows, start=1):
        for context, text in ((full_name_context(book), name), (abbreviation_context(book), abbreviation)):
            lines += [f"msgctxt {po_string(context)}", f"msgid {po_string(text)}", 'msgstr ""', ""]
    for _, _, english, context in words:
        lines += [f"msgctxt {po_string(context)}", f"msgid {po_string(english)}", 'msgstr ""', ""]
    write_if_changed(output, "\n".join(lines))


class PoEntry:
    def __init__(self, line):
        self.line = line
        self.fuzzy = False
        self.obsolete = False
        self.fields = {}
        self.field_lines = {}


def scan_po(path):
    """The entries of a .po file that msgfmt has accepted, with the lines they are on."""
    entries, entry, field = [], None, None
    with open(path, encoding="utf-8") as po:
        for number, raw in enumerate(po, start=1):
            line = raw.strip()
            if not line:
                entry, field = None, None
                continue
            if line.startswith("#~"):
                if entry is None:
                    entry = PoEntry(number)
                    entries.append(entry)
                entry.obsolete = True
                continue
            if line.startswith("#"):
                if entry is not None and field is not None:
                    entry, field = None, None
                if entry is None:
                    entry = PoEntry(number)
                    entries.append(entry)
                if line.startswith("#,") and "fuzzy" in line[2:].replace(",", " ").split():
                    entry.fuzzy = True
                continue
            keyword, _, rest = line.partition(" ")
            if line.startswith('"'):
                entry.fields[field] += ast.literal_eval(line)
                continue
            # Entries need no blank line between them: a msgctxt, or a msgid after one, begins the next.
            if entry is None or keyword in ("msgctxt", "msgid") and "msgid" in entry.fields:
                entry = PoEntry(number)
                entries.append(entry)
            field = keyword
            entry.fields[field] = ast.literal_eval(rest)
            entry.field_lines[field] = number
    return [e for e in entries if "msgid" in e.fields and not e.obsolete]


def compile_po(msgfmt, path, mo_path):
    result = subprocess.run([msgfmt, "--check", "-o", mo_path, path], capture_output=True, text=True)
    if result.returncode != 0:
        raise BadData([line for line in result.stderr.splitlines() if line.strip()]
                      or [f"{path}:1: msgfmt --check failed ({result.returncode})"])


class Missing(gettext.NullTranslations):
    """Answers every message the catalogue lacks with None, where gettext would give the msgid."""

    def pgettext(self, context, message):
        return None


class CaptionFace:
    """How wide a text is drawn in the captions' face (DejaVu Sans Condensed), from its glyphs'
    advances, without kerning; the desktop's caption check, which draws each caption, judges the
    pixels themselves. Hangul and Han, which the face lacks, come from the system's CJK face,
    where each is one em wide."""

    def __init__(self, font_path, sizes_path):
        font = TTFont(font_path)
        self.advances = font["hmtx"].metrics
        self.glyphs = font.getBestCmap()
        self.em = font["head"].unitsPerEm
        with open(sizes_path, encoding="utf-8") as sizes:
            values = dict(re.findall(r"inline constexpr int (\w+) = (\d+);", sizes.read()))
        self.smallest = int(values["SmallestCaptionPixels"])
        self.largest = int(values["LargestCaptionPixels"])
        self.largest_cjk = int(values["LargestCjkCaptionPixels"])
        self.places = {"board": int(values["BoardCaptionWidth"]), "command": int(values["CommandCaptionWidth"]),
                       "score": int(values["ScoreCaptionWidth"])}

    def pixels(self, text, size):
        total = 0.0
        for character in text:
            if unicodedata.east_asian_width(character) in "WF":
                total += size
            elif ord(character) in self.glyphs:
                total += self.advances[self.glyphs[ord(character)]][0] * size / self.em
            else:
                return None
        return total

    def size(self, text, place):
        """The largest caption size at which `text` fits `place`, or None where none does."""
        cjk = any(unicodedata.east_asian_width(character) in "WF" for character in text)
        for size in range(self.largest_cjk if cjk else self.largest, self.smallest - 1, -1):
            drawn = self.pixels(text, size)
            if drawn is not None and drawn <= self.places[place] + 0.01:
                return size
        return None

    def fault(self, text, place):
        """Why `text` cannot stand in `place` ("board", "command", "score") at the smallest size."""
        drawn = self.pixels(text, self.smallest)
        if drawn is None:
            return f"\"{text}\" has a character that neither the captions' face nor a CJK face draws"
        if drawn > self.places[place] + 0.01:
            return (f"\"{text}\" is {drawn:.1f} pixels wide at the smallest caption size, {self.smallest} pixels, "
                    f"and its place holds {self.places[place]}")
        return None


# The words that stand on the board, and the place each has.
CAPTION_PLACES = {"HintCaption": "command", "ResetCaption": "command", "ScoreCaption": "score"}


def width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def first_letter(text):
    characters = icu.BreakIterator.createCharacterInstance(icu.Locale.getRoot())
    characters.setText(text)
    return text[:characters.following(0)]


def hint_text(name):
    """The book's number as the name writes it, if any, then the name's first letter (grapheme)."""
    match = NUMBERED_NAME.match(name)
    if match:
        return f"{match.group(1)} {first_letter(match.group(2))}"
    return first_letter(name)


def derive(locale, names, abbreviations):
    """The starting board by the locale's collation of the names, and what the play derives from it."""
    collator = icu.Collator.createInstance(icu.Locale(locale))
    collated = sorted(range(BOOK_COUNT), key=lambda index: collator.getSortKey(names[index]))
    start = [abbreviations[index] for index in collated]
    board = list(start)
    sources = []
    for step in range(1, BOOK_COUNT + 1):
        source = board.index(abbreviations[step - 1], step - 1) + 1
        sources.append(source)
        board[step - 1], board[source - 1] = board[source - 1], board[step - 1]
    inert = sorted(set(range(1, BOOK_COUNT + 1)) - set(sources))
    return {"start": start, "sources": sources, "inert": inert,
            "hints": [hint_text(name) for name in names]}


def english_table(path, words, face, words_path):
    rows = read_english(path)
    names = [row[3] for row in rows]
    abbreviations = [row[1] for row in rows]
    table = {"reference": "the game's own English table", "names": names, "abbreviations": abbreviations,
             "words": [english for _, _, english, _ in words]}
    table.update(derive("en", names, abbreviations))
    # The English table is written by hand; derived here by the same rules, it must agree to the letter.
    faults = []
    for step, (line, abbreviation, hint, name, start_button, source) in enumerate(rows, start=1):
        derived_start = table["start"].index(abbreviation) + 1
        if derived_start != start_button:
            faults.append(f"{path}:{line}: {name} starts on button {start_button} in the table, on button "
                          f"{derived_start} by the collation of the full names")
        if table["sources"][step - 1] != source:
            faults.append(f"{path}:{line}: step {step} ({name}) is fetched from button {source} in the table, "
                          f"from button {table['sources'][step - 1]} by the replay")
        if table["hints"][step - 1] != hint:
            faults.append(f"{path}:{line}: {name}'s hint is \"{hint}\" in the table, "
                          f"\"{table['hints'][step - 1]}\" by its name")
    for line, abbreviation, _, _, _, _ in rows:
        why = face.fault(abbreviation, "board")
        if why:
            faults.append(f"{path}:{line}: the abbreviation {why}")
    for line, name, english, _ in words:
        why = face.fault(english, CAPTION_PLACES[name]) if name in CAPTION_PLACES else None
        if why:
            faults.append(f"{words_path}:{line}: the word {name} {why}")
    if faults:
        raise BadData(faults)
    return table


def language_table(path, mo_dir, msgfmt, english, words, face):
    base = os.path.splitext(os.path.basename(path))[0]
    mo_path = os.path.join(mo_dir, base + ".mo")
    compile_po(msgfmt, path, mo_path)
    with open(mo_path, "rb") as mo:
        catalogue = gettext.GNUTranslations(mo)
    catalogue.add_fallback(Missing())
    info = catalogue.info()
    faults = []
    entries = scan_po(path)
    by_context = {e.fields.get("msgctxt"): e for e in entries}
    header = next((e for e in entries if e.fields["msgid"] == "" and "msgctxt" not in e.fields), None)
    header_line = header.line if header else 1

    language = info.get("language", "")
    if not language:
        faults.append(f"{path}:{header_line}: the header names no Language")
    reference = info.get("x-book-order-reference", "")
    if not reference:
        faults.append(f"{path}:{header_line}: the header names no X-Book-Order-Reference edition")
    tag = info.get("x-book-order-tag", language.replace("_", "-"))

    expected = set()
    names, abbreviations, word_texts = [], [], {}
    messages = []
    for book in range(1, BOOK_COUNT + 1):
        messages.append((full_name_context(book), english["names"][book - 1], f"book {book}'s full name", names))
        messages.append((abbreviation_context(book), english["abbreviations"][book - 1],
                         f"book {book}'s abbreviation", abbreviations))
    for _, name, english_word, context in words:
        messages.append((context, english_word, f"the word {name}", None))
    for context, msgid, kind, found in messages:
        expected.add((context, msgid))
        text = catalogue.pgettext(context, msgid)
        if found is not None:
            found.append(text or "")
        elif text is not None:
            word_texts[context] = text
        if text is not None:
            continue
        entry = by_context.get(context)
        what = f"{kind} (msgid \"{msgid}\")"
        if entry is None:
            faults.append(f"{path}:{header_line}: no entry for {what}")
        elif entry.fields["msgid"] != msgid:
            faults.append(f"{path}:{entry.field_lines['msgid']}: {what} has the old msgid "
                          f"\"{entry.fields['msgid']}\": merge the template (msgmerge)")
        elif entry.fuzzy:
            faults.append(f"{path}:{entry.line}: {what} is marked fuzzy: check it and take the mark off")
        else:
            faults.append(f"{path}:{entry.field_lines.get('msgstr', entry.line)}: {what} is not translated")
    # An entry whose context the template has but whose msgid it does not was reported above. One
    # with no context is the desktop entry's or the metainfo's, whose template is the build's own
    # (app/CMakeLists.txt) and msgcmp's to check.
    contexts = {context for context, _ in expected}
    for entry in entries:
        key = (entry.fields.get("msgctxt"), entry.fields["msgid"])
        if key[0] is not None and key[0] not in contexts:
            faults.append(f"{path}:{entry.line}: a message the template does not have "
                          f"(msgctxt \"{key[0]}\", msgid \"{key[1]}\")")

    first_book = {}
    for book, abbreviation in enumerate(abbreviations, start=1):
        if not abbreviation:
            continue
        entry = by_context.get(abbreviation_context(book))
        line = entry.field_lines.get("msgstr", entry.line) if entry else header_line
        if abbreviation in first_book:
            faults.append(f"{path}:{line}: book {book} ({names[book - 1]}) has the abbreviation \"{abbreviation}\" "
                          f"of book {first_book[abbreviation]} ({names[first_book[abbreviation] - 1]})")
        else:
            first_book[abbreviation] = book
        # A numbered book may keep its society's space ("1 S"); a space at an end, two together,
        # or any other blank would not show as one.
        spaces_apart = abbreviation.strip(" ") == abbreviation and "  " not in abbreviation and not any(
            c.isspace() and c != " " for c in abbreviation)
        if width(abbreviation) > ABBREVIATION_WIDTH or not spaces_apart:
            faults.append(f"{path}:{line}: book {book}'s abbreviation \"{abbreviation}\" does not fit its button: "
                          f"at most {ABBREVIATION_WIDTH} Latin letters or {ABBREVIATION_WIDTH // 2} Hangul or Han "
                          "characters, and no space but single ones inside it")
    for book, abbreviation in enumerate(abbreviations, start=1):
        why = face.fault(abbreviation, "board") if abbreviation else None
        if why:
            entry = by_context.get(abbreviation_context(book))
            faults.append(f"{path}:{entry.field_lines.get('msgstr', entry.line) if entry else header_line}: "
                          f"book {book}'s abbreviation {why}")
    for _, name, _, context in words:
        why = face.fault(word_texts[context], CAPTION_PLACES[name]) if name in CAPTION_PLACES and context in word_texts else None
        if why:
            entry = by_context.get(context)
            faults.append(f"{path}:{entry.field_lines.get('msgstr', entry.line) if entry else header_line}: "
                          f"the word {name} {why}")
    for _, name, english_word, context in words:
        text = word_texts.get(context)
        if text is None or places(text) == places(english_word):
            continue
        entry = by_context.get(context)
        line = entry.field_lines.get("msgstr", entry.line) if entry else header_line
        wanted = ", ".join("{" + place + "}" for place in places(english_word)) or "none"
        faults.append(f"{path}:{line}: the word {name} \"{text}\" does not keep the places the game fills: "
                      f"{wanted}, as in \"{english_word}\"")
    if faults:
        raise BadData(faults)
    table = {"reference": reference, "names": names, "abbreviations": abbreviations,
             "words": [word_texts[context] for _, _, _, context in words]}
    table.update(derive(language, names, abbreviations))
    return tag, table


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_cpp(tables, output):
    lines = ["// SPDX-License-Identifier: GPL-3.0-or-later",
             "// Written by rules/booktables.py from rules/booktable.cpp, rules/words.h and po/: edit those, not this.",
             '#include "booklanguage.h"', "", "namespace {", "",
             "// NOLINTBEGIN(modernize-use-designated-initializers)"]
    names = []
    for index, (tag, table) in enumerate(tables.items()):
        name = f"Language{index}"
        names.append((tag, table["reference"], name))
        lines.append(f"// {tag}: {table['reference']}")
        lines.append(f"constexpr BookLanguage::Books {name} {{ {{")
        for step in range(BOOK_COUNT):
            abbreviation = table["abbreviations"][step]
            lines.append(f"    {{ {cpp_string(abbreviation)}, {cpp_string(table['hints'][step])}, "
                         f"{cpp_string(table['names'][step])}, {table['start'].index(abbreviation) + 1}, "
                         f"{table['sources'][step]} }},")
        lines.append("} };")
        if tag == "en":
            # English's words are the source's own, not a copy of them.
            lines.append(f"constexpr Words::Texts {name}Words = Words::englishTexts();")
        else:
            lines.append(f"constexpr Words::Texts {name}Words {{ {{")
            lines += [f"    {cpp_string(text)}," for text in table["words"]]
            lines.append("} };")
    lines.append("// NOLINTEND(modernize-use-designated-initializers)")
    lines.append("")
    lines.append(f"constexpr std::array<BookLanguage, {len(names)}> Languages {{")
    for tag, reference, name in names:
        lines.append(f"    BookLanguage({cpp_string(tag)}, {cpp_string(reference)}, {name}, {name}Words),")
    lines.append("};")
    lines.append(f"constexpr std::array<std::string_view, {len(names)}> Tags {{")
    lines += [f"    {cpp_string(tag)}," for tag, _, _ in names]
    lines += ["};", "", "} // namespace", "",
              "std::span<const BookLanguage> BookLanguage::all()", "{", "    return Languages;", "}", "",
              "std::span<const std::string_view> BookLanguage::tags()", "{", "    return Tags;", "}", ""]
    write_if_changed(output, "\n".join(lines))


def write_if_changed(path, text):
    """Leaves a file that already holds the text untouched, so that nothing is rebuilt for it."""
    try:
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as new:
        new.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", choices=["template", "tables"])
    parser.add_argument("--english", required=True, help="rules/booktable.cpp")
    parser.add_argument("--words", required=True, help="rules/words.h")
    parser.add_argument("--caption-font", help="tables: the captions' face, DejaVuSansCondensed.ttf")
    parser.add_argument("--caption-sizes", help="tables: rules/captionsize.h")
    parser.add_argument("--output", help="template: the .pot to write")
    parser.add_argument("--msgfmt", default="msgfmt")
    parser.add_argument("--mo-dir", help="tables: where the compiled catalogues go")
    parser.add_argument("--cpp", help="tables: the C++ source to write")
    parser.add_argument("--json", help="tables: the JSON to write")
    parser.add_argument("--cpp-each", help="tables: the folder to write each language's own C++ source in")
    parser.add_argument("--page-words", help="web/pagewords.json: the page's own words")
    parser.add_argument("po", nargs="*", help="tables: the languages' .po files")
    arguments = parser.parse_intermixed_args()
    try:
        if arguments.command == "template":
            words = read_words(arguments.words)
            words += read_page_words(arguments.page_words) if arguments.page_words else []
            write_template(read_english(arguments.english), words, arguments.output)
            return 0
        game_words = read_words(arguments.words)
        # The page's words are translated and checked as the game's are, but only the page has them.
        words = game_words + (read_page_words(arguments.page_words) if arguments.page_words else [])
        face = CaptionFace(arguments.caption_font, arguments.caption_sizes)
        tables = {"en": english_table(arguments.english, words, face, arguments.words)}
        faults = []
        with tempfile.TemporaryDirectory() as scratch:
            mo_dir = arguments.mo_dir or scratch
            os.makedirs(mo_dir, exist_ok=True)
            for path in sorted(arguments.po):
                try:
                    tag, table = language_table(path, mo_dir, arguments.msgfmt, tables["en"], words, face)
                except BadData as bad:
                    faults += bad.faults
                    continue
                if tag in tables:
                    faults.append(f"{path}:1: a second table for the language {tag}")
                tables[tag] = table
        if faults:
            raise BadData(faults)
        for table in tables.values():
            table["page_words"] = {name: text for (_, name, _, _), text in
                                   zip(words[len(game_words):], table["words"][len(game_words):])}
            del table["words"][len(game_words):]
            table["word_names"] = [name for _, name, _, _ in game_words]
            # The size each caption is drawn at, where the face's metrics decide it (the page's).
            captions = [(text, "board") for text in table["abbreviations"]]
            captions += [(text, CAPTION_PLACES[name]) for (_, name, _, _), text in zip(game_words, table["words"])
                         if name in CAPTION_PLACES]
            table["caption_sizes"] = {text: face.size(text, place) for text, place in captions}
        if arguments.cpp:
            write_cpp(tables, arguments.cpp)
        if arguments.cpp_each:
            # One language's table alone, for a screen that plays one language only.
            os.makedirs(arguments.cpp_each, exist_ok=True)
            for tag, table in tables.items():
                write_cpp({tag: table}, os.path.join(arguments.cpp_each, f"booklanguagetables-{tag}.cpp"))
        if arguments.json:
            write_if_changed(arguments.json, json.dumps(tables, ensure_ascii=False, indent=1) + "\n")
        return 0
    except BadData as bad:
        for fault in bad.faults:
            print(fault, file=sys.stderr)
        print("booktables.py: no book tables written: mend the faults above", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
