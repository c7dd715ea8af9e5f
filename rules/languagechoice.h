// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the game's languages a player gets, from the languages they prefer, in order: the
// desktop's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and the browser's (navigator.languages) alike.
#pragma once

#include <span>
#include <string_view>

class LanguageChoice {
public:
    // The first of `preferred` (BCP 47 tags, or POSIX locale names such as "es_ES.UTF-8") that one
    // of `available` (BCP 47 tags, the fallback first) serves, by its nearest variant: "es-MX"
    // gets "es", "pt-PT" gets "pt-BR", "zh-TW" gets "zh-Hant". Where none is served, the fallback.
    static std::string_view choose(
        std::span<const std::string_view> preferred, std::span<const std::string_view> available);
    // The one of `available` that serves `asked` by its nearest variant, or an empty text.
    static std::string_view serving(std::string_view asked, std::span<const std::string_view> available);
};
