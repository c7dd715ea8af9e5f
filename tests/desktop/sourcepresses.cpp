// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the presses of a perfect game, one a line ("press N": the button that holds the book due
// at each step, in order), for the scripts that play one through a real window.
#include "booktable.h"

#include <cstdio>

int main()
{
    for (int step = 1; step <= BookTable::StepCount; ++step)
        std::printf("press %d\n", BookTable::sourceButton(step));
    return 0;
}
