#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# web/languagepage.py on a small template and a table of one language whose translations try to
# put markup in the page: only the instructions' <b> and <kbd> may pass, everything else comes out
# as text, and a template that asks for a word no table gives stops the writer.
#
# Usage: check_languagepage.py WRITER FONT   (FONT: DejaVuSansCondensed.ttf)

import json
import os
import subprocess
import sys
import tempfile

TEMPLATE = """<html lang="{{Language}}"><script>{{ChoiceScript}}</script>
<p>{{HowToPlayButtons}}</p><p>{{FailureLoad}}</p><p>{{HintDescription}}</p>
<div data-load="{{FailureLoad}}"></div>{{BoardButtons}}
"""


def table():
    abbreviations = [f"B{n}" for n in range(1, 67)]
    words = {"HintCaption": "<i>Hint</i>", "ResetCaption": "Reset", "ScoreCaption": "Score:",
             "HintDescription": "Shows <script>alert(1)</script> the initial"}
    page_words = {"LanguageName": "Test", "HowToPlayButtons": "<b>{hint}</b> shows; <kbd>R</kbd> <em>resets</em>",
                  "FailureLoad": "\" onmouseover=\"alert(2)"}
    return {"xx": {"names": [f"Book {n}" for n in range(1, 67)], "abbreviations": abbreviations,
                   "start": abbreviations, "hints": ["B"] * 66, "word_names": list(words), "words": list(words.values()),
                   "page_words": page_words, "caption_sizes": {text: 10 for text in abbreviations + list(words.values())}}}


def run(writer, font, folder, template):
    paths = {name: os.path.join(folder, name) for name in ("template.html", "tables.json", "choice.json", "out.html", "chars")}
    with open(paths["template.html"], "w", encoding="utf-8") as out:
        out.write(template)
    with open(paths["tables.json"], "w", encoding="utf-8") as out:
        json.dump(table(), out)
    with open(paths["choice.json"], "w", encoding="utf-8") as out:
        out.write('{"xx": "xx"}')
    result = subprocess.run([sys.executable, writer, paths["template.html"], paths["tables.json"], paths["choice.json"], font, "xx",
                             paths["out.html"], paths["chars"]], capture_output=True, text=True, check=False)
    page = open(paths["out.html"], encoding="utf-8").read() if result.returncode == 0 else ""
    return result, page


def main():
    writer, font = sys.argv[1:3]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        result, page = run(writer, font, folder, TEMPLATE)
        if result.returncode != 0:
            failures.append(f"the writer failed: {result.stderr.strip()}")
        for wanted in ("<b>&lt;i&gt;Hint&lt;/i&gt;</b> shows; <kbd>R</kbd> &lt;em&gt;resets&lt;/em&gt;",
                       "Shows &lt;script&gt;alert(1)&lt;/script&gt; the initial",
                       'data-load="&quot; onmouseover=&quot;alert(2)"', '<html lang="xx">'):
            if wanted not in page:
                failures.append(f"the page lacks {wanted!r}")
        for unwanted in ("<script>alert", "<em>", "<i>", '" onmouseover="'):
            if unwanted in page:
                failures.append(f"the page holds {unwanted!r}")
        result, _ = run(writer, font, folder, TEMPLATE + "{{NoSuchWord}}\n")
        if result.returncode == 0 or "NoSuchWord" not in result.stderr:
            failures.append(f"a template asking for an unknown word was written: {result.stderr.strip()!r}")
    for failure in failures:
        print(f"check_languagepage: {failure}")
    print("check_languagepage: " + ("FAILED" if failures else "the page takes <b> and <kbd> from a translation, and no other markup"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
