// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the rules' choice of a language as a table for the page's first script, which picks the
// page of the player's language before the rules' WebAssembly has loaded: for a language and one
// subtag ("zh-tw"), or a language alone ("pt"), the tag of the game's language that serves it.
// A language with a subtag is listed only where it is served otherwise than the language alone,
// or where it overrules a subtag that is.
// Run by the build under node.
#include "booklanguage.h"
#include "languagechoice.h"

#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Calls `visit` with every subtag of two letters (regions) and of four (scripts).
template <typename Visit> void eachSubtag(Visit visit)
{
    for (const std::size_t length : { 2U, 4U }) {
        std::string subtag(length, 'a');
        for (;;) {
            visit(subtag);
            // The next one, as an odometer of letters turns.
            std::size_t at = length;
            while (at > 0 && subtag[at - 1] == 'z')
                subtag[--at] = 'a';
            if (at == 0)
                break;
            ++subtag[at - 1];
        }
    }
}

// `language` and its subtags, joined by '-'.
std::string tagOf(const std::string &language, std::initializer_list<std::string_view> subtags)
{
    std::string tag = language;
    for (const std::string_view subtag : subtags)
        tag.append(1, '-').append(subtag);
    return tag;
}

} // namespace

int main()
{
    const auto tags = BookLanguage::tags();
    std::set<std::string> languages;
    for (const std::string_view tag : tags)
        languages.emplace(tag.substr(0, tag.find('-')));

    std::string table = "{";
    const auto add = [&table](const std::string &key, std::string_view tag) {
        table += (table.size() > 1 ? ", \"" : "\"") + key + "\": \"" + std::string(tag) + '"';
    };
    for (const std::string &language : languages) {
        const std::string_view alone = LanguageChoice::serving(language, tags);
        if (!alone.empty())
            add(language, alone);
        std::vector<std::string> deciding;
        eachSubtag([&](const std::string &subtag) {
            const std::string key = tagOf(language, { subtag });
            const std::string_view served = LanguageChoice::serving(key, tags);
            if (served != alone) {
                add(key, served);
                deciding.push_back(subtag);
            }
        });
        // A subtag that overrules one of those where both stand ("zh-Hans-HK" is Simplified) is
        // listed too, though alone it changes nothing; the page looks scripts up before regions.
        if (deciding.empty())
            continue;
        eachSubtag([&](const std::string &subtag) {
            for (const std::string &other : deciding) {
                if (other == subtag)
                    return;
                const std::string_view both
                    = LanguageChoice::serving(tagOf(language, { subtag, other }), tags);
                if (both != LanguageChoice::serving(tagOf(language, { other }), tags)) {
                    add(tagOf(language, { subtag }), both);
                    return;
                }
            }
        });
    }
    std::printf("%s}\n", table.c_str());
    return 0;
}
