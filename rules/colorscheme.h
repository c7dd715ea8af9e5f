// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's light and dark styles: what a screen draws, in each, for the fills the rules write
// and around them. The rules keep writing OpenColor and FilledColor; only the drawing changes.
#pragma once

#include "fillcolor.h"

enum class ColorScheme { Light, Dark };

// A colour written 0xRRGGBB, as style sheets write it.
constexpr Rgb hexRgb(std::uint32_t rrggbb)
{
    return { .red = static_cast<int>((rrggbb >> 16U) & 0xFFU),
        .green = static_cast<int>((rrggbb >> 8U) & 0xFFU),
        .blue = static_cast<int>(rrggbb & 0xFFU) };
}

// The colours round the fills, as a screen draws them in one scheme.
struct SchemeColors {
    // The window's background, and the labels' field, which is the same.
    Rgb window;
    // Every caption, on a button's fill of either kind and on a label.
    Rgb text;
    // A button's one-pixel border line.
    Rgb border;
    // The keyboard focus mark, over the border line and one pixel outside it.
    Rgb focus;
};

// Light is the board as it always looked: white, grey 128, black captions. Dark keeps the two
// fills apart by 3.26:1 (the light pair: 3.95:1), the captions 5.04:1 on a placed slot and 16.4:1
// on an open one, and the mark 3.28:1 on a placed slot, 10.7:1 on an open one and the window.
constexpr SchemeColors schemeColors(ColorScheme scheme)
{
    if (scheme == ColorScheme::Dark)
        return { .window = hexRgb(0x121212),
            .text = hexRgb(0xF0F0F0),
            .border = hexRgb(0x9E9E9E),
            .focus = hexRgb(0x90CAF9) };
    return { .window = hexRgb(0xFFFFFF),
        .text = hexRgb(0x000000),
        .border = hexRgb(0x404040),
        .focus = hexRgb(0x1565C0) };
}

// What a screen draws for the fill `color` in `scheme`: in the dark one the open slot takes the
// window's dark and a placed slot a grey light enough to stand apart from it. Any other colour is
// drawn as it is written; the rules write none.
constexpr Rgb drawnFill(Color color, ColorScheme scheme)
{
    if (scheme == ColorScheme::Dark) {
        if (color == OpenColor)
            return schemeColors(ColorScheme::Dark).window;
        if (color == FilledColor)
            return hexRgb(0x666666);
    }
    return drawnFill(color);
}
