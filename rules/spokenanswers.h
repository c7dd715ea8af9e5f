// SPDX-License-Identifier: GPL-3.0-or-later
// The words a screen reader's user hears after each press and of each board button, on every
// screen the game has, in the game's language: the most important word first, the score last.
#pragma once

#include <string>
#include <string_view>

class BookLanguage;

class SpokenAnswers {
public:
    // After a press of board button `button` made at step `stepBefore` that left the game at
    // `stepAfter`, with the score label showing `shownScore`. Empty for a button that can never
    // be right: the game does nothing, so nothing more is said.
    static std::string boardPress(
        const BookLanguage &language, int button, int stepBefore, int stepAfter, std::string_view shownScore);
    // After a press of Hint, the game at `step`, the hint label showing `shownHint`.
    static std::string hintPress(const BookLanguage &language, int step, std::string_view shownHint);
    // After a reset, the score label showing `shownScore`.
    static std::string resetPress(const BookLanguage &language, std::string_view shownScore);
    // Asked for by the player: the score as the label shows it, and how many books are placed.
    static std::string scoreAsked(const BookLanguage &language, int step, std::string_view shownScore);

    // What board button `button` holds beyond its text `shownText`: its book and slot, and
    // whether the slot is filled ("Genesis, slot 1, placed").
    static std::string buttonDescription(
        const BookLanguage &language, int button, std::string_view shownText, bool placed);
};
