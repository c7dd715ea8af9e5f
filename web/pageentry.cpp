// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's script calls: one function per press, each running to its end.
#include "pagegame.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstring>
#include <string>

namespace {

PageGame &game()
{
    // Made at the first call, once the page's board exists; lives as long as the page.
    static PageGame page;
    return page;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void startGame()
{
    game();
}

EMSCRIPTEN_KEEPALIVE void describeBoard()
{
    game().describeBoard();
}

EMSCRIPTEN_KEEPALIVE void boardPress(int button)
{
    game().boardPress(button);
}

EMSCRIPTEN_KEEPALIVE void hintPress()
{
    game().hintPress();
}

EMSCRIPTEN_KEEPALIVE void resetPress()
{
    game().resetPress();
}

EMSCRIPTEN_KEEPALIVE void scoreAsked()
{
    game().scoreAsked();
}

// Called by the page's timer for a held answer (domboard.js).
EMSCRIPTEN_KEEPALIVE void answerDue()
{
    game().answerDue();
}

// The game as it stands, for the page to keep; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char *savedGame()
{
    static std::string saved;
    saved = game().saved();
    return saved.c_str();
}

// Room for the page to write a kept game of `bytes` bytes into, its end included, for resumeGame;
// null for a text longer than any game this page keeps.
EMSCRIPTEN_KEEPALIVE char *resumeRoom(int bytes)
{
    static std::array<char, 2048> room {};
    return bytes > 0 && bytes <= static_cast<int>(room.size()) ? room.data() : nullptr;
}

// Takes up `saved`, the game the page kept; 0 where it holds none, and the game goes on as it was.
EMSCRIPTEN_KEEPALIVE int resumeGame(const char *saved)
{
    if (!saved)
        return 0;
    return game().resume(std::string_view(saved, std::strlen(saved))) ? 1 : 0;
}

} // extern "C"
