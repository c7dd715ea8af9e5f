// SPDX-License-Identifier: GPL-3.0-or-later
// Each press runs its rule, then the page's live region gets the words the desktop would speak.
#include "pagegame.h"

#include "booktable.h"
#include "spokenanswers.h"

PageGame::PageGame()
{
    rules.start();
    for (int button = 1; button <= BookTable::ButtonCount; ++button)
        board.describeBoardButton(button);
}

void PageGame::boardPress(int button)
{
    const int stepBefore = rules.step();
    rules.boardPress(button);
    // A button that can never be right does nothing, and says nothing more.
    const std::string answer
        = SpokenAnswers::boardPress(button, stepBefore, rules.step(), board.labelText(BoardLabel::AFLabel3));
    if (!answer.empty())
        DomBoard::announce(answer);
}

void PageGame::hintPress()
{
    rules.hintPress();
    DomBoard::announce(SpokenAnswers::hintPress(rules.step(), board.labelText(BoardLabel::AFLabel1)));
}

void PageGame::resetPress()
{
    rules.resetPress();
    DomBoard::announce(SpokenAnswers::resetPress(board.labelText(BoardLabel::AFLabel3)));
}

void PageGame::scoreAsked()
{
    DomBoard::announce(SpokenAnswers::scoreAsked(rules.step(), board.labelText(BoardLabel::AFLabel3)));
}
