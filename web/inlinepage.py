#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page with its style sheet, and the captions' font inside that, so that the first
# frame waits for no request after the page's own: the board's text is drawn in its face as soon
# as the page has arrived. The policy then allows that one sheet by its digest rather than any
# inline style, and fonts only from the data it carries. The page's preload of the font takes the
# same data: a font that the style finds still loading is laid out, in the first frame, in the
# system's fallbacks, which Chromium asks the system for at a few milliseconds each, while a
# preloaded one is decoded as the style first needs it.
#
# Usage: inlinepage.py PAGE STYLE FONT OUTPUT

import base64
import hashlib
import re
import sys

STYLE_LINK = '<link rel="stylesheet" href="style.css">'
FONT_URL = 'url("dejavusanscondensed.woff2")'
FONT_PRELOAD = '<link rel="preload" href="dejavusanscondensed.woff2"'
STYLE_POLICY = "style-src 'self'"
FONT_POLICY = "font-src 'self'"


def replace_once(text, old, new, where):
    if text.count(old) != 1:
        sys.exit(f"inlinepage.py: {where} must hold {old!r} once, holds it {text.count(old)} times")
    return text.replace(old, new)


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: inlinepage.py PAGE STYLE FONT OUTPUT")
    page_path, style_path, font_path, output_path = sys.argv[1:]
    with open(page_path, encoding="utf-8") as page_file:
        page = page_file.read()
    with open(style_path, encoding="utf-8") as style_file:
        style = style_file.read()
    with open(font_path, "rb") as font_file:
        font = base64.b64encode(font_file.read()).decode("ascii")

    # As the browser takes them: the sheet without its comments and blank lines, and the page
    # without its comments but for its licence and its build's stamp; the sources keep them.
    style = "\n".join(line.rstrip() for line in re.sub(r"/\*.*?\*/", "", style, flags=re.S).split("\n") if line.strip())
    page = re.sub(r"[ \t]*<!--(?!\s*(?:build |SPDX-License-Identifier)).*?-->\n?", "", page, flags=re.S)
    style = replace_once(style, FONT_URL, f'url("data:font/woff2;base64,{font}")', style_path)
    if "</" in style:
        sys.exit(f"inlinepage.py: {style_path} holds '</', which would end its <style> element early")
    # The digest is of the element's text exactly as it stands between its tags.
    digest = base64.b64encode(hashlib.sha256(style.encode("utf-8")).digest()).decode("ascii")
    page = replace_once(page, STYLE_LINK, f"<style>{style}</style>", page_path)
    # The same data again, which gzip sends as a reference to the first copy.
    page = replace_once(page, FONT_PRELOAD, f'<link rel="preload" href="data:font/woff2;base64,{font}"', page_path)
    page = replace_once(page, STYLE_POLICY, f"style-src 'sha256-{digest}'", page_path)
    page = replace_once(page, FONT_POLICY, "font-src data:", page_path)
    with open(output_path, "w", encoding="utf-8") as output_file:
        output_file.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
