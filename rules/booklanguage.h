// SPDX-License-Identifier: GPL-3.0-or-later
// The book table in one language: its names and abbreviations, and the board its collation starts.
#pragma once

#include "booktable.h"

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

    constexpr BookLanguage(std::string_view tag, std::string_view reference, const Books &books)
        : tag_(tag), reference_(reference), books_(&books)
    {
    }

    // Every language the build wrote a table for (rules/booktables.py), English first.
    static std::span<const BookLanguage> all();
    // The language of a BCP 47 tag as the tables name it ("de", "pt-BR", "zh-Hant"), or null.
    static const BookLanguage *find(std::string_view tag);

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

private:
    const Book *bookForStep(int step) const;
    template <typename Field, typename Value>
    const Book *bookWhere(Field Book::*field, const Value &value) const;

    std::string_view tag_;
    std::string_view reference_;
    const Books *books_;
};
