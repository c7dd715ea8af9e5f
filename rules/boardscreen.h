// SPDX-License-Identifier: GPL-3.0-or-later
// What the puzzle rules may do to the screen: the board lives only there.
#pragma once

#include "fillcolor.h"

#include <string>
#include <string_view>

// The two labels the rules write to: the hint label and the score label.
enum class BoardLabel { AFLabel1, AFLabel3 };

class BoardScreen {
public:
    virtual ~BoardScreen() = default;

    // The text that board button `button` (1 to 66) shows.
    virtual std::string boardText(int button) const = 0;
    virtual void setBoardText(int button, std::string_view text) = 0;
    virtual void setBoardFillColor(int button, Color color) = 0;
    virtual void setLabelText(BoardLabel label, std::string_view text) = 0;

protected:
    BoardScreen() = default;
    BoardScreen(const BoardScreen &) = default;
    BoardScreen &operator=(const BoardScreen &) = default;
};
