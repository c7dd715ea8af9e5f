// SPDX-License-Identifier: GPL-3.0-or-later
// The page's board: the screen operations on the page's own HTML buttons and labels.
#pragma once

#include "answerwait.h"
#include "boardscreen.h"
#include "booklanguage.h"

#include <array>
#include <string>
#include <string_view>

class DomBoard : public BoardScreen {
public:
    // A board whose buttons' descriptions are in `language`.
    explicit DomBoard(const BookLanguage &language = BookLanguage::english()) : books(language) { }
    const BookLanguage &language() const { return books; }

    std::string boardText(int button) const override;
    void setBoardText(int button, std::string_view text) override;
    void setBoardFillColor(int button, Color color) override;
    void setLabelText(BoardLabel label, std::string_view text) override;

    // What a label shows, as the player sees it.
    std::string labelText(BoardLabel label) const;
    // Whether board button `button` (1 to 66) shows a placed slot's fill.
    bool isPlaced(int button) const;
    // Gives board button `button` (1 to 66) what a screen reader says of it beyond its text.
    void describeBoardButton(int button);
    // Hands `answer` to the page's live region, for a screen reader to say, at once or once the
    // buttons that the press redescribed have been taken in, as AnswerWait decides.
    void announce(const std::string &answer);
    // The page's timer for a held answer has run out.
    void answerDue();

private:
    // The board buttons whose descriptions changed since the last answer: the press being
    // answered. Counted by hand: std::bitset's count costs the page half a KiB.
    std::array<bool, 66> redescribed {};
    AnswerWait wait;
    const BookLanguage &books;
};
