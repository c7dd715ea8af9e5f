// SPDX-License-Identifier: GPL-3.0-or-later
// The sizes of the captions' text on every screen, in the board's own pixels: drawn at the
// largest, and, where a text is wider than its place, a size smaller, down to the smallest. The
// build (rules/booktables.py) stops on any language's text that is too wide even at the smallest.
#pragma once

inline constexpr int LargestCaptionPixels = 10;
inline constexpr int SmallestCaptionPixels = 7;
// A caption with Hangul or Han is drawn a size smaller: a CJK face's em square stands 0.88 em
// above the baseline, and at 10 pixels it would reach a board button's top border.
inline constexpr int LargestCjkCaptionPixels = 9;

// How wide a caption may be inside its control's border: a board button's 25 pixels, Hint's and
// Reset's 33, the score caption's 25 less the column the score label covers.
inline constexpr int BoardCaptionWidth = 23;
inline constexpr int CommandCaptionWidth = 31;
inline constexpr int ScoreCaptionWidth = 24;
