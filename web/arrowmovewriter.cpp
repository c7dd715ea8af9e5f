// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the arrow keys' walk from the rules as the page's script reads it (board.js), so that
// the arrows work before the rules' WebAssembly has loaded. Run by the build under node.
#include "arrowmap.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr std::array Keys { ArrowKey::Left, ArrowKey::Right, ArrowKey::Up, ArrowKey::Down };
// A move is written as the control it reaches less the one it starts from, added to this
// character; a move that stays is written as StayMark.
constexpr int MoveBase = 'P';
constexpr char StayMark = '.';

// `text` as a JavaScript string literal.
std::string quoted(const std::string &text)
{
    std::string literal = "\"";
    for (const char character : text) {
        if (character == '"' || character == '\\')
            literal += '\\';
        literal += character;
    }
    return literal + '"';
}

} // namespace

int main()
{
    std::string moves;
    std::string columns;
    for (int column = 0; column <= ArrowMap::Columns; ++column) {
        for (int from = 1; from <= ArrowMap::ControlCount; ++from) {
            for (const ArrowKey key : Keys) {
                const ArrowMap::Move move = ArrowMap::move(from, key, column);
                moves += move.control ? static_cast<char>(MoveBase + move.control - from) : StayMark;
                columns += static_cast<char>('0' + move.columnLeftDown);
            }
        }
    }
    std::printf(
        "// SPDX-License-Identifier: GPL-3.0-or-later\n"
        "// Written by the build from the rules (web/arrowmovewriter.cpp): for each bottom-row column last\n"
        "// left downwards (0 for none, then 1 to 6), each control (the board buttons 1 to 66, Hint, Reset)\n"
        "// and each arrow key (Left, Right, Up, Down), the control the focus goes to, less the one it\n"
        "// starts from, as a character's distance from \"%c\" (\"%c\" to stay), and the column remembered.\n"
        "\"use strict\";\n\n"
        "const ArrowMoves = %s;\n"
        "const ArrowColumns = %s;\n\n",
        MoveBase, StayMark, quoted(moves).c_str(), quoted(columns).c_str());
    return 0;
}
