// SPDX-License-Identifier: GPL-3.0-or-later
// A whole sentence with named places for what changes ("{book}, slot {slot}."), so that a
// translation may put them in its own order, rather than fragments glued in English's order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

class Sentence {
public:
    using Value = std::pair<std::string_view, std::string_view>;

    // `pattern` with each "{name}" given in `values` replaced by its text. A name that is not
    // given stays as it is, braces and all, so that a mistake shows rather than vanishes.
    static std::string fill(std::string_view pattern, std::initializer_list<Value> values);
};
