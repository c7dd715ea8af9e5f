// SPDX-License-Identifier: GPL-3.0-or-later
// The game's rules written a second time, by text rather than by button number, with no use of
// the rules library: the reference the random play test holds the real window to.
#pragma once

#include <set>
#include <string>
#include <vector>

class GameModel {
public:
    // One language's books: their full names and abbreviations in canonical order, as a
    // transcription of its Bible writes them, and the board its game starts from.
    struct Edition {
        std::vector<std::string> names;
        std::vector<std::string> abbreviations;
        std::vector<std::string> start; // by button, from button 1
    };

    // The English board as the window first shows it.
    GameModel();
    explicit GameModel(const Edition &edition);

    void boardPress(int button);
    void hintPress();
    void resetPress();

    // The button that shows the book due now, or 0 once the board is complete.
    int dueButton() const;

    std::vector<std::string> texts; // by button number; index 0 unused
    std::vector<bool> filled; // likewise
    int step = 1;
    int score = 0;
    std::string hintLabel = "?";
    std::string scoreLabel = "0";

    // The buttons whose press can never complete a step.
    std::set<int> inert;
    // The books as the complete board shows them, slot 1 first.
    const std::vector<std::string> &canonicalOrder() const { return canonical; }

private:
    void addToScore(int amount);
    std::string hintFor(int due) const;

    std::vector<std::string> canonical;
    std::vector<std::string> names; // empty for English, whose hints come from the abbreviations
    std::vector<std::string> startingTexts; // by button; index 0 unused
};
