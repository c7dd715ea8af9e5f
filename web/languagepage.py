#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page of one language from the page's template and the book tables the rules' build
# wrote (rules/booktables.py): its board, captions and words, the rules built for that language,
# its list of the other languages' pages, and the script that opens the page of the player's
# language before anything is drawn. Each language is a page of its own, so that its first frame is
# already in that language and a visit fetches that language's rules only. Also writes the
# characters its captions show, which its cut of the captions' font must hold.
#
# Usage: languagepage.py TEMPLATE TABLES CHOICE FONT TAG OUTPUT CHARACTERS
#   CHOICE: the languages' choice table that web/languagechoicewriter.cpp writes from the rules;
#   FONT: the captions' face, DejaVuSansCondensed.ttf, whose glyphs' heights place the captions.

import html
import json
import os
import re
import sys

# The captions the build sizes (rules/booktables.py), by the control that shows them.
SIZED_WORDS = ("HintCaption", "ResetCaption", "ScoreCaption")
# The score label's own size, which its style sheet sets: a caption is drawn smaller only where
# the build finds it too wide even for that (web/style.css).
SCORE_CAPTION_PIXELS = 8
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rules", "captionsize.h"), encoding="utf-8") as sizes_file:
    CAPTION_PIXELS = dict(re.findall(r"inline constexpr int (\w+) = (\d+);", sizes_file.read()))
LARGEST_CAPTION_PIXELS = int(CAPTION_PIXELS["LargestCaptionPixels"])
SMALLEST_CAPTION_PIXELS = int(CAPTION_PIXELS["SmallestCaptionPixels"])
# What the page's board shows beside the table: the score's digits and sign, the empty hint, and
# the hidden heading's name, which would otherwise have the first frame look for another face.
BOARD_CHARACTERS = " -0123456789?Book Order"
# The only markup a translation may hold: the instructions' bold captions and keys.
ALLOWED_MARKUP = re.compile(r"&lt;(/?)(b|kbd)&gt;")
PLACEHOLDER = re.compile(r"\{\{(\w+)\}\}")


class CaptionBand:
    """Where a board button's caption stands, in board pixels from the button's top, as the page's
    style sheet lays it out: a 10-pixel line centred in the 9 pixels between the top border and
    the 3 pixels of padding below. A caption whose ink would reach the top border (a capital's
    accent, "Éx") moves down a pixel at a time (a class d1 to d3, each a pixel of padding above:
    browsers move a line taller than its place by all of the padding, not by half) until it
    clears it by a quarter pixel, as long as its lowest ink stays above the next row's border,
    which covers the button's last two pixels."""

    LINE_TOP = 0.5
    LINE_HEIGHT = 10
    TOP_INSIDE = 1.25
    BOTTOM_INSIDE = 11.75
    MOST = 3

    def __init__(self, font_path):
        from fontTools.ttLib import TTFont  # the rules' build has it (rules/booktables.py)
        font = TTFont(font_path)
        self.em = font["head"].unitsPerEm
        self.ascent = font["hhea"].ascent / self.em
        self.descent = -font["hhea"].descent / self.em
        self.glyphs = font["glyf"]
        self.cmap = font.getBestCmap()

    def shift(self, text, size):
        """The pixels `text` moves down at `size`, 0 where it stands as it is or has no glyphs in
        this face; None where no move keeps its ink inside at that size."""
        heights = []
        for character in text:
            name = self.cmap.get(ord(character))
            if name is None:
                return 0
            glyph = self.glyphs[name]
            glyph.recalcBounds(self.glyphs)
            if glyph.numberOfContours:
                heights.append((glyph.yMin / self.em, glyph.yMax / self.em))
        if not heights:
            return 0
        baseline = self.LINE_TOP + (self.LINE_HEIGHT - (self.ascent + self.descent) * size) / 2 + self.ascent * size
        top = baseline - max(high for _, high in heights) * size
        bottom = baseline - min(low for low, _ in heights) * size
        for down in range(self.MOST + 1):
            if top + down >= self.TOP_INSIDE:
                return down if bottom + down <= self.BOTTOM_INSIDE else None
        return None


def page_file(tag):
    """The page of a language, beside the others: English is the site's own index."""
    return "index.html" if tag == "en" else f"index.{tag}.html"


def rules_file(tag):
    return "bookorder" if tag == "en" else f"bookorder-{tag}"


def marked_up(text):
    """A translation as the page's text: escaped, but for the markup the instructions allow."""
    return ALLOWED_MARKUP.sub(r"<\1\2>", html.escape(text, quote=True))


def filled(text, places):
    return re.sub(r"\{(\w+)\}", lambda match: places[match.group(1)], text)


def caption_classes(size, largest, down=0):
    """The classes that draw a caption at `size` and `down` pixels lower, or nothing."""
    return " ".join(([f"c{size}"] if size < largest else []) + ([f"d{down}"] if down else []))


def class_attribute(classes):
    return f' class="{classes}"' if classes else ""


def choice_script(own, choice_table):
    # The rules' choice (rules/languagechoice.cpp) written out as a table: a tag is looked up
    # whole, then as its language with each of its subtags, a script (four letters) before a
    # region, as the rules weigh them, then as its language alone.
    # The choice: the address's; else this page's own language, where the address names it; else
    # the browser's languages, then English. Each page is named by its file, English's too: a
    # host that chooses by Accept-Language answers the folder's address in the browser's
    # language. Such a host sends this page at the folder's address: the address then takes the
    # page's name without loading again, as a visit by its link has it, so that a reload and a
    # shared link keep its language on any host.
    # It runs before the board's first frame can be drawn, so it takes no regular expression to
    # compile and reads no address that has no query: together a third of its time.
    # The script carries no comments of its own: every page inlines it.
    return ('"use strict";\n'
            "(() => {\n"
            f'    const Own = "{own}";\n'
            f"    const Served = {choice_table};\n"
            "    const serving = (asked) => {\n"
            "        let tag = String(asked);\n"
            '        for (const mark of [".", "@"]) {\n'
            "            const cut = tag.indexOf(mark);\n"
            "            if (cut >= 0)\n"
            "                tag = tag.slice(0, cut);\n"
            "        }\n"
            '        tag = tag.replaceAll("_", "-").toLowerCase();\n'
            '        const [language, ...subtags] = tag.split("-");\n'
            "        const keys = [tag, ...subtags.sort((a, b) => b.length - a.length).map((subtag) => `${language}-${subtag}`), language];\n"
            "        const key = keys.find((candidate) => Object.hasOwn(Served, candidate));\n"
            '        return key ? Served[key] : "";\n'
            "    };\n"
            '    const asked = location.search ? new URLSearchParams(location.search).get("lang") : null;\n'
            "    const browser = () => (navigator.languages || [navigator.language]).map(serving).find(Boolean);\n"
            '    const wanted = (asked === null ? "" : serving(asked))\n'
            '        || (asked === null && Own !== "en" ? Own : "") || browser() || "en";\n'
            "    const named = (language) => `${language === \"en\" ? \"index.html\" : `index.${language}.html`}?lang=${language}${location.hash}`;\n"
            "    if (wanted !== Own) {\n"
            "        location.replace(named(wanted));\n"
            "        return;\n"
            "    }\n"
            "    if (Own !== \"en\" && asked === null)\n"
            "        history.replaceState(history.state, \"\", named(Own));\n"
            "})();\n")


def main():
    if len(sys.argv) != 8:
        sys.exit("usage: languagepage.py TEMPLATE TABLES CHOICE FONT TAG OUTPUT CHARACTERS")
    template_path, tables_path, choice_path, font_path, tag, output_path, characters_path = sys.argv[1:]
    band = CaptionBand(font_path)
    with open(template_path, encoding="utf-8") as template_file:
        page = template_file.read()
    with open(tables_path, encoding="utf-8") as tables_file:
        tables = json.load(tables_file)
    with open(choice_path, encoding="utf-8") as choice_file:
        choice_table = choice_file.read().strip()
    if tag not in tables:
        sys.exit(f"languagepage.py: {tables_path} has no table for {tag}")
    table = tables[tag]
    # The game's words by name, in the order of rules/words.h.
    words = dict(zip(table["word_names"], table["words"]))
    words.update(table["page_words"])
    sizes = table["caption_sizes"]

    # Each abbreviation's classes, which it takes with it when it moves (web/domboard.js).
    # Where no move keeps a caption's ink inside (an accent above, a descender below: "Jó"), it is
    # drawn a size smaller, down to the smallest caption size.
    moving = {}
    for abbreviation in table["abbreviations"]:
        for size in range(sizes[abbreviation], SMALLEST_CAPTION_PIXELS - 1, -1):
            down = band.shift(abbreviation, size)
            if down is not None:
                break
        else:
            sys.exit(f"languagepage.py: {tag}'s \"{abbreviation}\" stands inside its button at no caption size")
        classes = caption_classes(size, LARGEST_CAPTION_PIXELS, down)
        if classes:
            moving[abbreviation] = classes
    buttons = []
    for button, abbreviation in enumerate(table["start"], start=1):
        buttons.append(f'      <button id="AFButton{button}" type="button"{class_attribute(moving.get(abbreviation, ""))}>'
                       f"{html.escape(abbreviation)}</button>")
    languages = []
    for other in tables:
        name = tables[other]["page_words"]["LanguageName"]
        href = page_file(other)
        current = ' aria-current="page"' if other == tag else ""
        languages.append(f'        <li><a href="{href}?lang={other}" hreflang="{other}" lang="{other}"'
                         f' aria-describedby="Languages-note"{current}>{html.escape(name)}</a></li>')
    script = choice_script(tag, choice_table)
    places = {"first": table["names"][0], "last": table["names"][-1],
              "hint": words["HintCaption"], "reset": words["ResetCaption"]}

    values = {
        "Language": tag,
        "ChoiceScript": script,
        "Rules": rules_file(tag),
        "BoardButtons": "\n".join(buttons),
        "CaptionClasses": html.escape(json.dumps(moving, ensure_ascii=False, separators=(",", ":")), quote=True),
        "HintClass": class_attribute(caption_classes(sizes[words["HintCaption"]], LARGEST_CAPTION_PIXELS)),
        "ResetClass": class_attribute(caption_classes(sizes[words["ResetCaption"]], LARGEST_CAPTION_PIXELS)),
        "ScoreClass": class_attribute(caption_classes(sizes[words["ScoreCaption"]], SCORE_CAPTION_PIXELS)),
        "LanguageList": "\n".join(languages),
    }
    for name, text in words.items():
        # The page's own words have their places filled here; the game's are the rules' to fill.
        values.setdefault(name, marked_up(filled(text, places) if name in table["page_words"] else text))

    def value(match):
        if match.group(1) not in values:
            sys.exit(f"languagepage.py: {template_path} asks for {{{{{match.group(1)}}}}}, which no table or word gives")
        return values[match.group(1)]

    page = PLACEHOLDER.sub(value, page)
    if "</script" in script[:-1]:
        sys.exit("languagepage.py: the choice script holds '</script', which would end it early")
    with open(output_path, "w", encoding="utf-8") as output_file:
        output_file.write(page)

    shown = set(BOARD_CHARACTERS)
    for text in table["abbreviations"] + table["hints"] + [words[name] for name in SIZED_WORDS]:
        shown.update(text)
    with open(characters_path, "w", encoding="utf-8") as characters_file:
        characters_file.write("".join(sorted(shown)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
