#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page with its style sheet inside it, and the first-frame script with the captions'
# font in it, so that the first frame waits for no request after the page's own: the board's text
# is drawn in its face as soon as the page has arrived. The policy then allows the page's inline
# style and scripts, the language's choice among them, by their digests rather than any inline
# style or script, and loads no font at all: the script makes the face from the bytes it carries
# (web/firstframe.js says why).
#
# Usage: inlinepage.py PAGE STYLE FONT FIRST_FRAME_SCRIPT OUTPUT
#   FIRST_FRAME_SCRIPT: web/firstframe.js as the browser takes it (web/shippedscript.cmake).

import base64
import hashlib
import re
import sys

STYLE_LINK = '<link rel="stylesheet" href="style.css">'
FIRST_FRAME_LINK = '<script src="firstframe.js"></script>'
FONT_DATA = '"@CAPTION_FACE@"'
SCRIPT_POLICY = "script-src 'self'"
STYLE_POLICY = "style-src 'self'"
# An inline script: one with no src, its text as it stands between its tags.
INLINE_SCRIPT = re.compile(r"<script>(.*?)</script>", re.S)


def replace_once(text, old, new, where):
    if text.count(old) != 1:
        sys.exit(f"inlinepage.py: {where} must hold {old!r} once, holds it {text.count(old)} times")
    return text.replace(old, new)


def digest(text):
    """The policy's source for an element's text, exactly as it stands between its tags."""
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: inlinepage.py PAGE STYLE FONT FIRST_FRAME_SCRIPT OUTPUT")
    page_path, style_path, font_path, script_path, output_path = sys.argv[1:]
    with open(page_path, encoding="utf-8") as page_file:
        page = page_file.read()
    with open(style_path, encoding="utf-8") as style_file:
        style = style_file.read()
    with open(script_path, encoding="utf-8") as script_file:
        script = script_file.read()
    with open(font_path, "rb") as font_file:
        font = base64.b64encode(font_file.read()).decode("ascii")

    # As the browser takes them: the sheet without its comments and blank lines, and the page
    # without its comments but for its licence and its build's stamp; the sources keep them.
    style = "\n".join(line.rstrip() for line in re.sub(r"/\*.*?\*/", "", style, flags=re.S).split("\n") if line.strip())
    page = re.sub(r"[ \t]*<!--(?!\s*(?:build |SPDX-License-Identifier)).*?-->\n?", "", page, flags=re.S)
    script = replace_once(script, FONT_DATA, f'"{font}"', script_path)
    if "</" in style:
        sys.exit(f"inlinepage.py: {style_path} holds '</', which would end its <style> element early")
    if "</script" in script.lower() or "<!--" in script:
        sys.exit(f"inlinepage.py: {script_path} holds '</script' or '<!--', which would change where its element ends")
    page = replace_once(page, STYLE_LINK, f"<style>{style}</style>", page_path)
    page = replace_once(page, FIRST_FRAME_LINK, f"<script>{script}</script>", page_path)
    scripts = " ".join(digest(text) for text in INLINE_SCRIPT.findall(page))
    page = replace_once(page, SCRIPT_POLICY, f"{SCRIPT_POLICY} {scripts}", page_path)
    page = replace_once(page, STYLE_POLICY, f"style-src {digest(style)}", page_path)
    with open(output_path, "w", encoding="utf-8") as output_file:
        output_file.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
