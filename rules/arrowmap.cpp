// SPDX-License-Identifier: GPL-3.0-or-later
// The walk: a grid of six columns and eleven rows, with Hint and Reset below it.
#include "arrowmap.h"

ArrowMap::Move ArrowMap::move(int from, ArrowKey key, int columnLeftDown)
{
    const Move stay { .control = 0, .columnLeftDown = columnLeftDown };
    if (from == HintControl || from == ResetControl) {
        switch (key) {
        case ArrowKey::Left:
            return from == ResetControl ? Move { .control = HintControl, .columnLeftDown = columnLeftDown }
                                        : stay;
        case ArrowKey::Right:
            return from == HintControl ? Move { .control = ResetControl, .columnLeftDown = columnLeftDown }
                                       : stay;
        case ArrowKey::Up: {
            const bool cameFromAbove = from == HintControl
                ? columnLeftDown >= 1 && columnLeftDown <= HintColumns
                : columnLeftDown > HintColumns && columnLeftDown <= Columns;
            const int column = cameFromAbove ? columnLeftDown : (from == HintControl ? 1 : HintColumns + 1);
            return { .control = (Rows - 1) * Columns + column, .columnLeftDown = columnLeftDown };
        }
        case ArrowKey::Down:
            return stay;
        }
        return stay;
    }
    if (from < 1 || from > Columns * Rows)
        return stay;
    const int row = (from - 1) / Columns + 1;
    const int column = (from - 1) % Columns + 1;
    switch (key) {
    case ArrowKey::Left:
        return column > 1 ? Move { .control = from - 1, .columnLeftDown = columnLeftDown } : stay;
    case ArrowKey::Right:
        return column < Columns ? Move { .control = from + 1, .columnLeftDown = columnLeftDown } : stay;
    case ArrowKey::Up:
        return row > 1 ? Move { .control = from - Columns, .columnLeftDown = columnLeftDown } : stay;
    case ArrowKey::Down:
        if (row < Rows)
            return { .control = from + Columns, .columnLeftDown = columnLeftDown };
        return { .control = column <= HintColumns ? HintControl : ResetControl, .columnLeftDown = column };
    }
    return stay;
}

int ArrowMap::next(int from, ArrowKey key)
{
    const Move taken = move(from, key, columnLeftDown);
    columnLeftDown = taken.columnLeftDown;
    return taken.control;
}
