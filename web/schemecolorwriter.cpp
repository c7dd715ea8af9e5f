// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the light and dark styles' colours from the rules as the page takes them: with "style",
// the style sheet's custom properties, the dark ones under prefers-color-scheme; with "meta", the
// page's theme-color for each scheme. Run by the build under node.
#include "colorscheme.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The colours the rules write: the page's script names a fill by its colour in the light style.
constexpr std::array RulesFills { OpenColor, FilledColor };

std::string hex(const Rgb &colour)
{
    std::array<char, 8> text {};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text.data();
}

void writeProperties(ColorScheme scheme, const char *indent)
{
    const SchemeColors colours = schemeColors(scheme);
    std::printf("%s--window: %s;\n", indent, hex(colours.window).c_str());
    std::printf("%s--text: %s;\n", indent, hex(colours.text).c_str());
    std::printf("%s--border: %s;\n", indent, hex(colours.border).c_str());
    std::printf("%s--focus: %s;\n", indent, hex(colours.focus).c_str());
    std::printf("%s--open-fill: %s;\n", indent, hex(drawnFill(OpenColor, scheme)).c_str());
    for (const Color fill : RulesFills)
        std::printf("%s--fill-%s: %s;\n", indent, hex(drawnFill(fill)).substr(1).c_str(),
            hex(drawnFill(fill, scheme)).c_str());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "style") == 0) {
        std::printf(
            "/* Written by the build from the rules (rules/colorscheme.h, web/schemecolorwriter.cpp): the\n"
            "   light and dark styles' colours. A fill the rules write is named by its light colour. */\n"
            ":root {\n");
        writeProperties(ColorScheme::Light, "  ");
        std::printf("}\n\n@media (prefers-color-scheme: dark) {\n  :root {\n    color-scheme: dark;\n");
        writeProperties(ColorScheme::Dark, "    ");
        std::printf("  }\n}\n\n");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "meta") == 0) {
        std::printf("<meta name=\"theme-color\" content=\"%s\" media=\"(prefers-color-scheme: light)\">\n"
                    "  <meta name=\"theme-color\" content=\"%s\" media=\"(prefers-color-scheme: dark)\">\n",
            hex(schemeColors(ColorScheme::Light).window).c_str(),
            hex(schemeColors(ColorScheme::Dark).window).c_str());
        return 0;
    }
    std::fputs("usage: schemecolorwriter style|meta\n", stderr);
    return 2;
}
