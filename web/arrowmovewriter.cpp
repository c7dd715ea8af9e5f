// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the arrow keys' walk from the rules as the page's script reads it (board.js), so that
// the arrows work before the rules' WebAssembly has loaded. Run by the build under node.
#include "arrowmap.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr std::array Keys { ArrowKey::Left, ArrowKey::Right, ArrowKey::Up, ArrowKey::Down };
// For each bottom-row column last left downwards (0 for none, then 1 to 6), each control (1 to
// 68) and each arrow key (Left, Right, Up, Down), in that order, one character in each of two
// strings: in ArrowMoves the control the focus goes to less the one it starts from, added to
// MoveBase ('P', 80), or StayMark ('.') to stay; in ArrowColumns the column remembered after it.
// board.js reads them so.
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
    // What the table holds is said in board.js, which reads it; the page's bytes are few.
    std::printf("// Written by the build from the rules (web/arrowmovewriter.cpp).\n"
                "\"use strict\";\nconst ArrowMoves = %s;\nconst ArrowColumns = %s;\n",
        quoted(moves).c_str(), quoted(columns).c_str());
    return 0;
}
