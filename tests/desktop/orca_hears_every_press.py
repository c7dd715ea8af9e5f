#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a short keyboard game under the real Orca screen reader and checks what it says after
# each press, from the speech Orca records in its debug log.
#
# Usage: orca_hears_every_press.py GAME

import os
import re
import subprocess
import sys

# Both Orca tests play through the harness in tests/support.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import orcaharness  # noqa: E402
from orcaharness import Press  # noqa: E402

# Lines Qt's AT-SPI bridge prints when a newer Orca asks for events it does not know.
BRIDGE_CHATTER = re.compile(r"^[\d:.]+ Subscription string not handled: .*$", re.M)


# The variables a program reads its language from, which the test sets for the game alone.
LANGUAGE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")


class Game(orcaharness.Target):
    name = "game"
    # The game's language, whatever the session's: English, which the game gives a "C" locale.
    language = {"LANG": "C.UTF-8"}
    # The locales the game's language needs that a system in that language has (C.UTF-8 is built in).
    locales = []
    # The button the focus starts on, slot 1.
    first = "1Ch"

    def game(self, words):
        """After each press Orca must say its key echo, then what it says of the focused button's
        change, then the game's answer, and nothing else. The focus starts on 1 Chronicles in
        slot 1."""
        return [
            Press("space", [], "an inert press: the game does nothing, so nothing more is said"),
            Press("Down Down Down Down Right Right Right Right Right", [words.button("Gen"), "Genesis, slot 30."],
                  "the arrows walk to Genesis", ends=True),
            Press("space", self.renamed(words, "1Ch") + ["Genesis, slot 1. Score 10."], "a correct move"),
            Press("space", ["Wrong, score 5."], "a wrong press: 1 Chronicles is not due"),
            Press("h", ["Hint: E."], "H, a hint"),
            Press("s", ["Score 5. 1 of 66 placed."], "S, the score on demand: the hint's cost is not shown yet"),
            Press("ctrl+r", self.renamed(words, "Gen") + ["New game. Score 0."], "Ctrl+R, a reset"),
            Press("s", ["Score 0. 0 of 66 placed."], "S again, after the reset"),
        ]

    @staticmethod
    def renamed(words, name):
        # Orca 43 cannot speak a renamed button: Qt 6.4 sends the change without the new name.
        # Orca 48 with Qt 6.8 speaks the focused button's new name.
        return [words.button(name)] if words.recent else []

    def launch(self, scratch):
        environment = {key: value for key, value in os.environ.items() if key not in LANGUAGE_VARIABLES}
        if self.locales:
            environment["LOCPATH"] = orcaharness.make_locales(f"{scratch}/locales", self.locales)
        environment.update(self.language, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_MESSAGE_PATTERN="%{time hh:mm:ss.zzz} %{message}")
        # Read only by a sanitizer build, which cuts its options at spaces but for quoted ones: the
        # project may be in a folder whose path has one.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "system-leaks.supp")
        environment["LSAN_OPTIONS"] = ":".join(
            filter(None, [os.environ.get("LSAN_OPTIONS"), f'suppressions="{suppressions}"', "print_suppressions=0"]))
        with open(f"{scratch}/game.out", "w") as output:
            return [subprocess.Popen([self.argument], stdout=output, stderr=subprocess.STDOUT, env=environment)]

    def check(self, scratch, words, before):
        failures = []
        if words.button(self.first) not in before:
            failures.append(f"Orca had not read the focused button before the first key: {before}")
        with open(f"{scratch}/game.out", errors="replace") as output:
            printed = BRIDGE_CHATTER.sub("", output.read()).strip()
        if printed:
            failures.append("the game printed:\n" + printed)
        return failures + [f"the game: {failure}" for failure in orcaharness.closed_cleanly(scratch)]


if __name__ == "__main__":
    orcaharness.main(Game, "orca_hears_every_press.py GAME")
