// SPDX-License-Identifier: GPL-3.0-or-later
// Every word the game shows or says beside the books' names, in English: the source that
// rules/booktables.py makes the translators' template from. No language falls back to these: a
// translation that lacks a word stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class Word : std::uint8_t {
    HintCaption,
    ResetCaption,
    ScoreCaption,
    HintDescription,
    HintLabelName,
    ResetDescription,
    ScoreLabelName,
    WrongPress,
    MovePress,
    LastMovePress,
    HintShown,
    NoHint,
    NewGame,
    ScoreAndPlaced,
    OpenButton,
    PlacedButton,
    OwnSize,
    TimesSize,
    OwnSizeMost,
    TimesSizeMost,
};

class Words {
public:
    static constexpr std::size_t Count = static_cast<std::size_t>(Word::TimesSizeMost) + 1;
    // One language's words, indexed by Word.
    using Texts = std::array<std::string_view, Count>;

    struct Row {
        Word word;
        std::string_view english;
        // What a translator is told of it: where it stands and how much fits there. A sentence's
        // places ("{score}") are filled by the game, and every translation keeps the same ones.
        std::string_view context;
    };

    // clang-format off
    // Read by rules/booktables.py: one row to a word, in Word's order, each on its own lines.
    // NOLINTBEGIN(modernize-use-designated-initializers)
    static constexpr std::array<Row, Count> English { {
        { Word::HintCaption, "Hint",
          "The Hint button's caption, on 33 by 14 pixels: about 6 Latin letters or 3 Hangul or Han characters" },
        { Word::ResetCaption, "Reset",
          "The Reset button's caption, on 33 by 14 pixels: about 6 Latin letters or 3 Hangul or Han characters; the button starts a new game" },
        { Word::ScoreCaption, "Score:",
          "The caption before the score, on 25 pixels: about 5 Latin letters or 2 Hangul or Han characters and a colon" },
        { Word::HintDescription, "Shows the initial of the book that is due, for one point (H)",
          "What a screen reader says of the Hint button; H is its key" },
        { Word::HintLabelName, "Hint",
          "What a screen reader calls the label that shows a hint" },
        { Word::ResetDescription, "Starts a new game (Ctrl+R)",
          "What a screen reader says of the Reset button; Ctrl+R is its key" },
        { Word::ScoreLabelName, "Score",
          "What a screen reader calls the label that shows the score" },
        { Word::WrongPress, "Wrong, score {score}.",
          "Spoken after a press of a book that is not due; {score} is the score" },
        { Word::MovePress, "{book}, slot {slot}. Score {score}.",
          "Spoken after a book is placed: {book} is its full name, {slot} the number of its slot, {score} the score" },
        { Word::LastMovePress, "{book}, slot {slot}. Score {score}. Board complete.",
          "Spoken after the last book is placed: {book} is its full name, {slot} the number of its slot, {score} the score" },
        { Word::HintShown, "Hint: {hint}.",
          "Spoken after a press of Hint: {hint} is what the hint label shows, the book's number and first letter" },
        { Word::NoHint, "No hint: the board is complete.",
          "Spoken after a press of Hint once every book is placed" },
        { Word::NewGame, "New game. Score {score}.",
          "Spoken after a press of Reset; {score} is the score" },
        { Word::ScoreAndPlaced, "Score {score}. {placed} of {books} placed.",
          "Spoken when the player asks for the score: {score} is the score, {placed} how many books are placed, {books} how many there are" },
        { Word::OpenButton, "{book}, slot {slot}",
          "What a screen reader says of a board button: {book} is the full name of the book it shows, {slot} its number" },
        { Word::PlacedButton, "{book}, slot {slot}, placed",
          "What a screen reader says of a board button whose book is in its place: {book} is its full name, {slot} its number" },
        { Word::OwnSize, "Board at its own size",
          "Spoken when the board is zoomed back to its own size" },
        { Word::TimesSize, "Board at {times} times",
          "Spoken when the board is zoomed; {times} is how many times its own size it is drawn" },
        { Word::OwnSizeMost, "Board at its own size, the most this screen holds",
          "Spoken when the board cannot be zoomed in on this screen" },
        { Word::TimesSizeMost, "Board at {times} times, the most this screen holds",
          "Spoken when the board is zoomed as far as the screen holds; {times} is how many times its own size it is drawn" },
    } };
    // NOLINTEND(modernize-use-designated-initializers)
    // clang-format on

    static constexpr Texts englishTexts()
    {
        Texts texts {};
        for (std::size_t index = 0; index < Count; ++index)
            texts[index] = English[index].english;
        return texts;
    }

    static constexpr bool inWordOrder()
    {
        for (std::size_t index = 0; index < Count; ++index) {
            if (static_cast<std::size_t>(English[index].word) != index)
                return false;
        }
        return true;
    }
};

static_assert(Words::inWordOrder(), "Words::English has one row to a word, in Word's order");
