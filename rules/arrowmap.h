// SPDX-License-Identifier: GPL-3.0-or-later
// Where the arrow keys take the focus over the window's controls, on every screen alike.
#pragma once

enum class ArrowKey { Left, Right, Up, Down };

class ArrowMap {
public:
    // The controls by number: the board buttons 1 to 66 in reading order, then Hint and Reset.
    static constexpr int HintControl = 67;
    static constexpr int ResetControl = 68;
    static constexpr int ControlCount = 68;
    static constexpr int Columns = 6;
    static constexpr int Rows = 11;
    // The bottom row's columns that lie above Hint; the others lie above Reset.
    static constexpr int HintColumns = 3;

    // One arrow press: the control it reaches (0 to stay) and the column remembered after it.
    struct Move {
        int control = 0;
        int columnLeftDown = 0;
    };

    // From control `from` with `key`, `columnLeftDown` being the bottom-row column (1 to 6) the
    // focus last left downwards, or 0: Up from Hint or Reset goes back to it where it lies above.
    static Move move(int from, ArrowKey key, int columnLeftDown);

    // The control the focus goes to from `from` with `key`, or 0 to stay; remembers the column.
    int next(int from, ArrowKey key);

private:
    int columnLeftDown = 0;
};
