// SPDX-License-Identifier: GPL-3.0-or-later
// The book table in one language: its names and abbreviations, the board its collation starts, and
// the game's words in it.
#pragma once

#include "booktable.h"
#include "words.h"

#include <array>
#include <span>
#include <string_view>

class BookLanguage {
public:
    struct Book {
        std::string_view abbreviation;
        std::string_view hintText;
        std::string_view fullName;
        int startingButton;
        // The button that holds this book when its step comes, if every earlier step was a correct
        // move. Kept explicitly: the game compares button numbers, never texts.
        int sourceButton;
    };
    // Indexed by step - 1.
    using Books = std::array<Book, BookTable::StepCount>;

    constexpr BookLanguage(
        std::string_view tag, std::string_view reference, const Books &books, const Words::Texts &words)
        : tag_(tag), reference_(reference), books_(&books), words_(&words)
    {
    }

    // Every language the build wrote a table for (rules/booktables.py), English first.
    static std::span<const BookLanguage> all();
    // The game's own table, BookTable's, the same as all()'s first.
    static const BookLanguage &english();
    // The language of a BCP 47 tag as the tables name it ("de", "pt-BR", "zh-Hant"), or null.
    static const BookLanguage *find(std::string_view tag);
    // The language that serves `asked` (a BCP 47 tag or a POSIX locale name) by its nearest
    // variant, as LanguageChoice matches them: "es-MX" and "es_ES.UTF-8" get Spanish. Null for
    // a language the game does not have.
    static const BookLanguage *serving(std::string_view asked);
    // The first of `preferred`, in the player's order, that the game has; English if none.
    static const BookLanguage &chosen(std::span<const std::string_view> preferred);
    // The tags of all(), English first.
    static std::span<const std::string_view> tags();

    std::string_view tag() const { return tag_; }
    // The edition whose names and abbreviations the table has.
    std::string_view reference() const { return reference_; }

    // Look-ups by step, 1 to 66; any other step gives an empty text or 0.
    std::string_view abbreviation(int step) const;
    std::string_view hintText(int step) const;
    std::string_view fullName(int step) const;
    int startingButton(int step) const;
    int sourceButton(int step) const;

    // Look-ups by board button, 1 to 66; any other button gives an empty text.
    std::string_view startingAbbreviation(int button) const;
    // True for a board button whose press can never complete a step.
    bool isInert(int button) const;

    // The full name of the book shown as `abbreviation`, or an empty text for an unknown one.
    std::string_view fullNameOf(std::string_view abbreviation) const;

    // One of the game's words, UTF-8.
    std::string_view word(Word word) const { return (*words_)[static_cast<std::size_t>(word)]; }

private:
    const Book *bookForStep(int step) const;
    template <typename Field, typename Value>
    const Book *bookWhere(Field Book::*field, const Value &value) const;

    std::string_view tag_;
    std::string_view reference_;
    const Books *books_;
    const Words::Texts *words_;
};
