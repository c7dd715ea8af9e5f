// SPDX-License-Identifier: GPL-3.0-or-later
// The 66 books in canonical order, with the buttons they start on and are fetched from.
#include "booktable.h"

#include "booklanguage.h"

namespace {

// Indexed by step - 1. A row per book reads best as a plain row. rules/booktables.py derives the
// starting buttons, the sources and the hints from the names and abbreviations, and stops the build
// where they differ from these.
// NOLINTBEGIN(modernize-use-designated-initializers)
constexpr BookLanguage::Books Books { {
    { "Gen", "G", "Genesis", 30, 30 },
    { "Ex", "E", "Exodus", 26, 26 },
    { "Lev", "L", "Leviticus", 46, 46 },
    { "Num", "N", "Numbers", 54, 54 },
    { "Deu", "D", "Deuteronomy", 22, 22 },
    { "Jos", "J", "Joshua", 42, 42 },
    { "Jds", "J", "Judges", 44, 44 },
    { "Rut", "R", "Ruth", 62, 62 },
    { "1Sa", "1 S", "1 Samuel", 6, 42 },
    { "2Sa", "2 S", "2 Samuel", 14, 14 },
    { "1Ki", "1 K", "1 Kings", 4, 54 },
    { "2Ki", "2 K", "2 Kings", 12, 12 },
    { "1Ch", "1 C", "1 Chronicles", 1, 30 },
    { "2Ch", "2 C", "2 Chronicles", 9, 42 },
    { "Ezr", "E", "Ezra", 28, 28 },
    { "Neh", "N", "Nehemiah", 53, 53 },
    { "Est", "E", "Esther", 25, 25 },
    { "Job", "J", "Job", 38, 38 },
    { "Ps", "P", "Psalms", 59, 59 },
    { "Pro", "P", "Proverbs", 58, 58 },
    { "Ecc", "E", "Ecclesiastes", 23, 23 },
    { "Sol", "S", "Song of Solomon", 63, 63 },
    { "Is", "I", "Isaiah", 35, 35 },
    { "Jer", "J", "Jeremiah", 37, 37 },
    { "Lam", "L", "Lamentations", 45, 45 },
    { "Ez", "E", "Ezekiel", 27, 27 },
    { "Dan", "D", "Daniel", 21, 35 },
    { "Hos", "H", "Hosea", 34, 34 },
    { "Joel", "J", "Joel", 39, 39 },
    { "Amo", "A", "Amos", 19, 59 },
    { "Oba", "O", "Obadiah", 55, 55 },
    { "Jna", "J", "Jonah", 41, 41 },
    { "Mic", "M", "Micah", 51, 51 },
    { "Nah", "N", "Nahum", 52, 52 },
    { "Hab", "H", "Habakkuk", 31, 55 },
    { "Zep", "Z", "Zephaniah", 66, 66 },
    { "Hag", "H", "Haggai", 32, 41 },
    { "Zec", "Z", "Zechariah", 65, 65 },
    { "Mal", "M", "Malachi", 48, 48 },
    { "Mat", "M", "Matthew", 50, 50 },
    { "Mrk", "M", "Mark", 49, 49 },
    { "Lk", "L", "Luke", 47, 47 },
    { "Jn", "J", "John", 40, 50 },
    { "Acts", "A", "Acts", 18, 65 },
    { "Rom", "R", "Romans", 61, 61 },
    { "1Co", "1 C", "1 Corinthians", 2, 55 },
    { "2Co", "2 C", "2 Corinthians", 10, 47 },
    { "Gal", "G", "Galatians", 29, 48 },
    { "Eph", "E", "Ephesians", 24, 49 },
    { "Phil", "P", "Philippians", 57, 57 },
    { "Col", "C", "Colossians", 20, 58 },
    { "1Th", "1 T", "1 Thessalonians", 7, 65 },
    { "2Th", "2 T", "2 Thessalonians", 15, 65 },
    { "1Ti", "1 T", "1 Timothy", 8, 62 },
    { "2Ti", "2 T", "2 Timothy", 16, 65 },
    { "Ti", "T", "Titus", 64, 64 },
    { "Phm", "P", "Philemon", 56, 64 },
    { "Heb", "H", "Hebrews", 33, 58 },
    { "Jms", "J", "James", 36, 66 },
    { "1Pe", "1 P", "1 Peter", 5, 63 },
    { "2Pe", "2 P", "2 Peter", 13, 66 },
    { "1Jn", "1 J", "1 John", 3, 65 },
    { "2Jn", "2 J", "2 John", 11, 65 },
    { "3Jn", "3 J", "3 John", 17, 66 },
    { "Jd", "J", "Jude", 43, 66 },
    { "Rev", "R", "Revelation", 60, 66 },
} };
// NOLINTEND(modernize-use-designated-initializers)

constexpr Words::Texts EnglishWords = Words::englishTexts();
constexpr BookLanguage English("en", "the game's own English table", Books, EnglishWords);

} // namespace

// This table rather than the build's copy of it in BookLanguage::all(), the same to the letter:
// a screen that plays only English, as the page does, links no other language.
const BookLanguage &BookLanguage::english()
{
    return English;
}

std::string_view BookTable::abbreviation(int step)
{
    return English.abbreviation(step);
}

std::string_view BookTable::hintText(int step)
{
    return English.hintText(step);
}

std::string_view BookTable::fullName(int step)
{
    return English.fullName(step);
}

int BookTable::startingButton(int step)
{
    return English.startingButton(step);
}

int BookTable::sourceButton(int step)
{
    return English.sourceButton(step);
}

std::string_view BookTable::startingAbbreviation(int button)
{
    return English.startingAbbreviation(button);
}

bool BookTable::isInert(int button)
{
    return English.isInert(button);
}

std::string_view BookTable::fullNameOf(std::string_view abbreviation)
{
    return English.fullNameOf(abbreviation);
}
