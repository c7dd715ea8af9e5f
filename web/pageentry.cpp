// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's script calls: one function per press, each running to its end.
#include "pagegame.h"

#include <emscripten/emscripten.h>

#include <array>
#include <string>

// The game the page kept for its tab, which it hands over as Module.savedGame.
// clang-format off
EM_JS(int, pageSavedGame, (char *out, int capacity), {
    return stringToUTF8(String(Module.savedGame || ""), out, capacity);
});
// clang-format on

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

// The game as it stands, for the page to keep; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char *savedGame()
{
    static std::string saved;
    saved = game().saved();
    return saved.c_str();
}

// Takes up the game the page kept; 0 where it holds none, and the game goes on as it was.
EMSCRIPTEN_KEEPALIVE int resumeGame()
{
    // A saved game is well under this; a longer text is cut, and so refused.
    std::array<char, 2048> saved {};
    const int length = pageSavedGame(saved.data(), static_cast<int>(saved.size()));
    if (length <= 0 || length >= static_cast<int>(saved.size()) - 1)
        return 0;
    return game().resume(std::string_view(saved.data(), static_cast<std::size_t>(length))) ? 1 : 0;
}

} // extern "C"
