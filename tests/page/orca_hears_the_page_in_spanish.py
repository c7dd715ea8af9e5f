#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The same short keyboard game on the page under the real Orca, in a Chromium whose language is
# Spanish (its navigator.languages and the Accept-Language it sends, as a Spanish desktop starts
# it): the page opens on the Spanish board, and Orca must speak the game's Spanish answers. Orca's
# own words, its key echo and "button", stay in the session's language.
#
# Usage: orca_hears_the_page_in_spanish.py SITE

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import orcaharness  # noqa: E402
from orca_hears_the_page import Page  # noqa: E402
from orcaharness import Press  # noqa: E402


class SpanishPage(Page):
    name = "page in Spanish"
    # One launch: the timing of the first key against the page's loading is the English test's.
    after_loading = [2]

    def browser_environment(self, scratch):
        environment = super().browser_environment(scratch)
        environment["LOCPATH"] = orcaharness.make_locales(f"{scratch}/locales", ["es_ES.UTF-8"])
        environment.update(LANGUAGE="es", LANG="es_ES.UTF-8")
        return environment

    def browser_flags(self):
        return ["--lang=es-ES", "--accept-lang=es-ES,es"]

    def game(self, words):
        """The Spanish board starts 1 Corintios, 1 Crónicas, ...; Génesis ("Gn") is on button 34,
        five rows down and three across. Button 1 can never be right, as in English."""
        return [
            Press("Tab", [words.button("1 Co"), "1 Corintios, casilla 1."],
                  "Tab from the board to its first button, in Orca's focus mode since the page loaded",
                  context=True),
            Press("space", [], "an inert press: the game does nothing, so nothing more is said"),
            Press("Down Down Down Down Down Right Right Right", [words.button("Gn"), "Génesis, casilla 34."],
                  "the arrows walk to Génesis", ends=True),
            Press("space", self.renamed(words, "1 Co", "1 Corintios, casilla 34.") + ["Génesis, casilla 1. Puntuación 10."],
                  "a correct move: 1 Corintios comes to the focused button"),
            Press("space", ["Incorrecto, puntuación 5."], "a wrong press: 1 Corintios is not due"),
            Press("h", ["Pista: É."], "H, a hint: Éxodo is due"),
            Press("s", ["Puntuación 5. 1 de 66 colocados."], "S, the score on demand"),
            Press("ctrl+r", self.renamed(words, "Gn", "Génesis, casilla 34.") + ["Partida nueva. Puntuación 0."],
                  "Ctrl+R, a reset: Génesis comes back to the focused button"),
            Press("s", ["Puntuación 0. 0 de 66 colocados."], "S again, after the reset"),
        ]


if __name__ == "__main__":
    if len(sys.argv) == 2 and not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        orcaharness.fail(f"no page in {sys.argv[1]}: build it first with scripts/web.sh --build-only")
    orcaharness.main(SpanishPage, "orca_hears_the_page_in_spanish.py SITE")
