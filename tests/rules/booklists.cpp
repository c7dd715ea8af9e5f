// SPDX-License-Identifier: GPL-3.0-or-later
// The second transcription of the puzzle's data.
#include "booklists.h"

#include <sstream>

namespace BookLists {

const std::vector<std::string> CanonicalOrder = { "Gen", "Ex", "Lev", "Num", "Deu", "Jos", "Jds", "Rut",
    "1Sa", "2Sa", "1Ki", "2Ki", "1Ch", "2Ch", "Ezr", "Neh", "Est", "Job", "Ps", "Pro", "Ecc", "Sol", "Is",
    "Jer", "Lam", "Ez", "Dan", "Hos", "Joel", "Amo", "Oba", "Jna", "Mic", "Nah", "Hab", "Zep", "Hag", "Zec",
    "Mal", "Mat", "Mrk", "Lk", "Jn", "Acts", "Rom", "1Co", "2Co", "Gal", "Eph", "Phil", "Col", "1Th", "2Th",
    "1Ti", "2Ti", "Ti", "Phm", "Heb", "Jms", "1Pe", "2Pe", "1Jn", "2Jn", "3Jn", "Jd", "Rev" };

const std::array<const char *, 11> StartingRows = { "1Ch 1Co 1Jn 1Ki 1Pe 1Sa", "1Th 1Ti 2Ch 2Co 2Jn 2Ki",
    "2Pe 2Sa 2Th 2Ti 3Jn Acts", "Amo Col Dan Deu Ecc Eph", "Est Ex Ez Ezr Gal Gen", "Hab Hag Heb Hos Is Jms",
    "Jer Job Joel Jn Jna Jos", "Jd Jds Lam Lev Lk Mal", "Mrk Mat Mic Nah Neh Num", "Oba Phm Phil Pro Ps Rev",
    "Rom Rut Sol Ti Zec Zep" };

const std::set<int> InertButtons = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16, 17, 18, 19, 20, 21, 24,
    29, 31, 32, 33, 36, 40, 43, 56, 60 };

std::vector<std::string> startingBoard()
{
    std::vector<std::string> board(1);
    for (const char *row : StartingRows) {
        std::istringstream texts(row);
        for (std::string text; texts >> text;)
            board.push_back(text);
    }
    return board;
}

} // namespace BookLists
