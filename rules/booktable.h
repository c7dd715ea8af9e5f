// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed data of the puzzle: for each step, the book that is due and where it is found.
#pragma once

#include <string_view>

class BookTable {
public:
    static constexpr int StepCount = 66;
    static constexpr int ButtonCount = 66;
    // The value Step takes once every slot is filled.
    static constexpr int CompleteStep = StepCount + 1;

    static constexpr bool isStep(int step) { return step >= 1 && step <= StepCount; }
    static constexpr bool isBoardButton(int button) { return button >= 1 && button <= ButtonCount; }

    // Look-ups by step, 1 to 66; any other step gives an empty text or 0.
    static std::string_view abbreviation(int step);
    static std::string_view hintText(int step);
    static std::string_view fullName(int step);
    static int startingButton(int step);
    static int sourceButton(int step);

    // Look-ups by board button, 1 to 66; any other button gives an empty text.
    static std::string_view startingAbbreviation(int button);
    // True for a board button whose press can never complete a step.
    static bool isInert(int button);

    // The full name of the book shown as `abbreviation`, or an empty text for an unknown one.
    static std::string_view fullNameOf(std::string_view abbreviation);
};
