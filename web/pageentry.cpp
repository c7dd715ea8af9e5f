// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's script calls: one function per press, each running to its end.
#include "pagegame.h"

#include <emscripten/emscripten.h>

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

} // extern "C"
