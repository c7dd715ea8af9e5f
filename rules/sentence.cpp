// SPDX-License-Identifier: GPL-3.0-or-later
#include "sentence.h"

#include <algorithm>

std::string Sentence::fill(std::string_view pattern, std::initializer_list<Value> values)
{
    std::string filled;
    filled.reserve(pattern.size() + 32);
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open + 1);
        if (close == std::string_view::npos) {
            filled += pattern.substr(at);
            break;
        }
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        // Not std::ranges: the page's emscripten (3.1.6) has no ranges yet.
        // NOLINTNEXTLINE(modernize-use-ranges)
        const auto *given = std::find_if(
            values.begin(), values.end(), [name](const Value &value) { return value.first == name; });
        filled += pattern.substr(at, open - at);
        if (given != values.end()) {
            filled += given->second;
            at = close + 1;
        } else {
            // Not a place of ours: the brace is text, and the search goes on after it.
            filled += '{';
            at = open + 1;
        }
    }
    return filled;
}
