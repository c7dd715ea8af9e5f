// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts a build carries inside the program, for systems that have none of their own.
#pragma once

// Adds the fonts the build carries to the application's fonts, once. On Windows, which has no
// DejaVu, the build carries the captions' font; on Linux it carries none and the system's serves.
void addCarriedFonts();
