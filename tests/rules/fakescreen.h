// SPDX-License-Identifier: GPL-3.0-or-later
// A screen with no window: keeps what was set and logs every operation the rules call.
#pragma once

#include "boardscreen.h"

#include <array>
#include <string>
#include <vector>

class FakeScreen : public BoardScreen {
public:
    // The design state of the board: starting arrangement, all white, "?" and "0".
    FakeScreen();

    std::string boardText(int button) const override;
    void setBoardText(int button, std::string_view text) override;
    void setBoardFillColor(int button, Color color) override;
    void setLabelText(BoardLabel label, std::string_view text) override;

    Color fillColor(int button) const;
    std::string hintLabel() const { return hint; }
    std::string scoreLabel() const { return score; }

    // One line per operation, e.g. "text 30" (a read), "setText 1 Gen", "setColor 1 808080",
    // "setLabel AFLabel3 10".
    mutable std::vector<std::string> operations;

    // Everything shown, as one comparable value.
    struct Snapshot {
        std::array<std::string, 67> texts;
        std::array<Color, 67> colors;
        std::string hint;
        std::string score;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const;

private:
    std::array<std::string, 67> texts;
    std::array<Color, 67> colors {};
    std::string hint = "?";
    std::string score = "0";
};
