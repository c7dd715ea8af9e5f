// SPDX-License-Identifier: GPL-3.0-or-later
// Look-ups in one language's book table; the tables themselves are written by the build.
#include "booklanguage.h"

#include "languagechoice.h"

const BookLanguage *BookLanguage::find(std::string_view tag)
{
    for (const BookLanguage &language : all()) {
        if (language.tag_ == tag)
            return &language;
    }
    return nullptr;
}

const BookLanguage *BookLanguage::serving(std::string_view asked)
{
    const std::string_view tag = LanguageChoice::serving(asked, tags());
    return tag.empty() ? nullptr : find(tag);
}

const BookLanguage &BookLanguage::chosen(std::span<const std::string_view> preferred)
{
    const BookLanguage *language = find(LanguageChoice::choose(preferred, tags()));
    return language ? *language : english();
}

const BookLanguage::Book *BookLanguage::bookForStep(int step) const
{
    return BookTable::isStep(step) ? &(*books_)[static_cast<std::size_t>(step - 1)] : nullptr;
}

// The first book whose `field` equals `value`, or null. A plain loop: the web page's compiler
// (emscripten 3.1.6) has no std::ranges algorithms.
template <typename Field, typename Value>
const BookLanguage::Book *BookLanguage::bookWhere(Field Book::*field, const Value &value) const
{
    for (const Book &book : *books_) {
        if (book.*field == value)
            return &book;
    }
    return nullptr;
}

std::string_view BookLanguage::abbreviation(int step) const
{
    const Book *book = bookForStep(step);
    return book ? book->abbreviation : std::string_view {};
}

std::string_view BookLanguage::hintText(int step) const
{
    const Book *book = bookForStep(step);
    return book ? book->hintText : std::string_view {};
}

std::string_view BookLanguage::fullName(int step) const
{
    const Book *book = bookForStep(step);
    return book ? book->fullName : std::string_view {};
}

int BookLanguage::startingButton(int step) const
{
    const Book *book = bookForStep(step);
    return book ? book->startingButton : 0;
}

int BookLanguage::sourceButton(int step) const
{
    const Book *book = bookForStep(step);
    return book ? book->sourceButton : 0;
}

std::string_view BookLanguage::startingAbbreviation(int button) const
{
    const Book *book = bookWhere(&Book::startingButton, button);
    return book ? book->abbreviation : std::string_view {};
}

bool BookLanguage::isInert(int button) const
{
    return BookTable::isBoardButton(button) && !bookWhere(&Book::sourceButton, button);
}

std::string_view BookLanguage::fullNameOf(std::string_view abbreviation) const
{
    const Book *book = bookWhere(&Book::abbreviation, abbreviation);
    return book ? book->fullName : std::string_view {};
}
