#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real game, started as a desktop starts it, in the language its environment or --language
names: what a screen reader reads over AT-SPI must be that language's board (the build's table),
captions and descriptions. A language the game does not have gives English, and says nothing of it.
Run on Xvfb, in a D-Bus session of its own.

Usage: follows_the_language.py GAME BOOKTABLES_JSON"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspisession  # noqa: E402
import orcaharness as harness  # noqa: E402

# The environment or the command line, and the language whose board must show; each locale named
# is compiled for the game, as a system in that language has it.
CASES = [
    ("LANG=es_ES.UTF-8", {"LANG": "es_ES.UTF-8"}, [], "es"),
    ("LANGUAGE=nl:de", {"LANGUAGE": "nl:de", "LANG": "nl_NL.UTF-8"}, [], "de"),
    ("LC_MESSAGES=zh_TW.UTF-8", {"LANG": "en_US.UTF-8", "LC_MESSAGES": "zh_TW.UTF-8"}, [], "zh-Hant"),
    ("--language ko over LANG=es_ES.UTF-8", {"LANG": "es_ES.UTF-8"}, ["--language", "ko"], "ko"),
    ("LANG=nl_NL.UTF-8, which the game lacks", {"LANG": "nl_NL.UTF-8"}, [], "en"),
]
LOCALE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")


def controls(pyatspi, application):
    """Each push button's name and description, in the window's order."""
    found = []
    window = application.getChildAtIndex(0)
    for index in range(window.childCount):
        child = window.getChildAtIndex(index)
        if child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            found.append((child.name, child.description))
    return found


def inside(game, tables, scratch):
    import pyatspi
    started = []
    failures = []
    try:
        atspisession.start_accessibility_bus(started)
        locales = harness.make_locales(f"{scratch}/locales", ["es_ES.UTF-8", "nl_NL.UTF-8", "en_US.UTF-8", "zh_TW.UTF-8"])
        for name, variables, arguments, tag in CASES:
            environment = {key: value for key, value in os.environ.items() if key not in LOCALE_VARIABLES}
            environment.update(variables, LOCPATH=locales, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                               XDG_CONFIG_HOME=f"{scratch}/config")
            errors = open(f"{scratch}/stderr", "w+", encoding="utf-8")
            game_process = subprocess.Popen([game, "-platform", "xcb", *arguments], env=environment,
                                            stdout=subprocess.DEVNULL, stderr=errors)
            started.append(game_process)
            harness.find_window("^Book Order$", 30)
            game_accessible = atspisession.wait_for_application(
                pyatspi, "bookorder", lambda found: len(controls(pyatspi, found)) >= 68)
            shown = controls(pyatspi, game_accessible)
            table = tables[tag]
            # Board buttons first, then Hint and Reset, as the window makes them.
            board = [text for text, _ in shown[:66]]
            hint, reset = shown[66], shown[67]
            words = dict(zip(tables["en"]["words"], table["words"]))
            expected = (table["start"], (words["Hint"], words["Shows the initial of the book that is due, for one point (H)"]),
                        (words["Reset"], words["Starts a new game (Ctrl+R)"]))
            print(f"{name}: buttons 1 to 6 read {' '.join(board[:6])}; Hint reads {hint[0]!r}, Reset {reset[0]!r}")
            if (board, hint, reset) != expected:
                wrong = next((b for b in range(66) if board[b] != table["start"][b]), None)
                failures.append(f"{name}: not the {tag} board: " + (
                    f"button {wrong + 1} reads {board[wrong]!r}, the table has {table['start'][wrong]!r}"
                    if wrong is not None else f"Hint reads {hint}, Reset {reset}, expected {expected[1]}, {expected[2]}"))
            description = shown[0][1]
            book = table["names"][table["abbreviations"].index(table["start"][0])]
            if not description.startswith(book):
                failures.append(f"{name}: button 1's description is {description!r}, not of {book!r}")
            harness.stop(game_process)
            started.remove(game_process)
            errors.seek(0)
            said = [line for line in errors.read().splitlines() if "XDG_RUNTIME_DIR" not in line]
            if said:
                failures.append(f"{name}: the game said on standard error: {said[:3]}")
    finally:
        atspisession.stop_all(started)
    return atspisession.verdict(failures)


def main():
    game, tables_path = sys.argv[1], sys.argv[2]
    if len(sys.argv) == 4 and sys.argv[3] == "--inside":
        with open(tables_path, encoding="utf-8") as tables_file:
            tables = json.load(tables_file)
        with tempfile.TemporaryDirectory() as scratch:
            return inside(game, tables, scratch)
    return atspisession.run_inside_private_desktop(__file__, [game, tables_path])


if __name__ == "__main__":
    sys.exit(main())
