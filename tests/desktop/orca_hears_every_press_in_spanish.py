#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The same short keyboard game under the real Orca, with the game started in Spanish as a Spanish
# desktop starts it (LANG=es_ES.UTF-8): Orca must speak the game's Spanish answers. Orca's own
# words, its key echo and "button", stay in the session's language.
#
# Usage: orca_hears_every_press_in_spanish.py GAME

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import orcaharness  # noqa: E402
from orca_hears_every_press import Game  # noqa: E402
from orcaharness import Press  # noqa: E402


class SpanishGame(Game):
    name = "game in Spanish"
    language = {"LANG": "es_ES.UTF-8"}
    locales = ["es_ES.UTF-8"]
    first = "1 Co"

    def game(self, words):
        """The Spanish board starts 1 Corintios, 1 Crónicas, ...; Génesis ("Gn") is on button 34,
        six rows down and four across. Button 1 can never be right, as in English."""
        return [
            Press("space", [], "an inert press: the game does nothing, so nothing more is said"),
            Press("Down Down Down Down Down Right Right Right", [words.button("Gn"), "Génesis, casilla 34."],
                  "the arrows walk to Génesis", ends=True),
            Press("space", self.renamed(words, "1 Co") + ["Génesis, casilla 1. Puntuación 10."], "a correct move"),
            Press("space", ["Incorrecto, puntuación 5."], "a wrong press: 1 Corintios is not due"),
            Press("h", ["Pista: É."], "H, a hint: Éxodo is due"),
            Press("s", ["Puntuación 5. 1 de 66 colocados."], "S, the score on demand"),
            Press("ctrl+r", self.renamed(words, "Gn") + ["Partida nueva. Puntuación 0."], "Ctrl+R, a reset"),
            Press("s", ["Puntuación 0. 0 de 66 colocados."], "S again, after the reset"),
        ]


if __name__ == "__main__":
    orcaharness.main(SpanishGame, "orca_hears_every_press_in_spanish.py GAME")
