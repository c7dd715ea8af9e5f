// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the window points that play the whole game, one "x y" line per correct press, for the
// benchmark to click: taken from the book table and the board's geometry, so they cannot drift.
#include "boardform.h"
#include "booktable.h"

#include <cstdio>

int main()
{
    for (int step = 1; step <= BookTable::StepCount; ++step) {
        // The middle of the part of the button that no neighbour covers.
        const QRect cell = BoardForm::boardButtonGeometry(BookTable::sourceButton(step));
        std::printf("%d %d\n", cell.left() + 12, cell.top() + 6);
    }
    return 0;
}
