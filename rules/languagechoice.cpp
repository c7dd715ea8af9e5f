// SPDX-License-Identifier: GPL-3.0-or-later
#include "languagechoice.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Lower case, '-' between subtags, and a POSIX name's encoding and modifier gone
// ("zh_TW.UTF-8@x" is "zh-tw").
std::string normalized(std::string_view tag)
{
    tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
    std::string text(tag);
    for (char &letter : text) {
        if (letter == '_')
            letter = '-';
        else if (letter >= 'A' && letter <= 'Z')
            letter = static_cast<char>(letter - 'A' + 'a');
    }
    return text;
}

std::string_view primary(std::string_view tag)
{
    return tag.substr(0, tag.find('-'));
}

bool hasSubtag(std::string_view tag, std::string_view subtag)
{
    std::size_t at = tag.find('-');
    while (at != std::string_view::npos) {
        const std::size_t next = tag.find('-', at + 1);
        if (tag.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1)
            == subtag)
            return true;
        at = next;
    }
    return false;
}

// Chinese is told apart by its script; where a tag names only a region, the region's script.
std::string chineseByScript(const std::string &tag)
{
    if (hasSubtag(tag, "hant"))
        return "zh-hant";
    if (hasSubtag(tag, "hans"))
        return "zh-hans";
    constexpr std::array<std::string_view, 3> Traditional { "tw", "hk", "mo" };
    for (std::string_view region : Traditional) {
        if (hasSubtag(tag, region))
            return "zh-hant";
    }
    return "zh-hans";
}

} // namespace

std::string_view LanguageChoice::choose(
    std::span<const std::string_view> preferred, std::span<const std::string_view> available)
{
    if (available.empty())
        return {};
    for (std::string_view asked : preferred) {
        const std::string_view offered = serving(asked, available);
        if (!offered.empty())
            return offered;
    }
    return available.front();
}

std::string_view LanguageChoice::serving(std::string_view asked, std::span<const std::string_view> available)
{
    std::string tag = normalized(asked);
    if (tag.empty() || tag == "c" || tag == "posix")
        return {};
    if (primary(tag) == "zh")
        tag = chineseByScript(tag);
    // The very tag first, then the first of the same language.
    for (std::string_view offered : available) {
        if (normalized(offered) == tag)
            return offered;
    }
    for (std::string_view offered : available) {
        if (primary(normalized(offered)) == primary(tag))
            return offered;
    }
    return {};
}
