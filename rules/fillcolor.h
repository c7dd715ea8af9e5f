// SPDX-License-Identifier: GPL-3.0-or-later
// The fills the rules write, and what colour a screen draws for each.
#pragma once

#include <cstdint>

// A 24-bit colour written 0x00BBGGRR: blue in the high byte, red in the low byte.
using Color = std::uint32_t;

inline constexpr Color FilledColor = 0x00808080;
inline constexpr Color OpenColor = 0x00FFFFFF;

// A colour as screens take it: red, green and blue, 0 to 255 each.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend constexpr bool operator==(const Rgb &, const Rgb &) = default;
};

// What a screen draws for the fill `color`.
constexpr Rgb drawnFill(Color color)
{
    return { .red = static_cast<int>(color & 0xFFU),
        .green = static_cast<int>((color >> 8U) & 0xFFU),
        .blue = static_cast<int>((color >> 16U) & 0xFFU) };
}
