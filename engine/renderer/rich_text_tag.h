// Markup of labels with rich text on: one angle-bracket tag read from the text. A tag is '<', an
// optional '/', a name (a letter, then letters, digits, '_' or '-'), optionally '=' or a space and
// a value without '<', '>' or a line break, then '>'. Anything else starting with '<' is text.
// "color" tags (any letter case) set the colour of the text up to the matching "/color":
// <color=#RRGGBB> or <color=#RRGGBBAA> (hex digits, optionally in double quotes). Other tags are
// dropped. CPU only; allocates nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/math/types.h"

namespace engine {

class RichTextTag {
public:
    enum class Kind { None, Other, ColorOpen, ColorClose };

    // The tag starting at byte `at` of `text`; Kind::None (length 0) when text[at] does not
    // start a well-formed tag.
    static RichTextTag At(std::string_view text, size_t at);

    Kind kind = Kind::None;
    size_t length = 0;  // bytes, from '<' to '>' included
    // ColorOpen: the colour (RGBA 0..1) and whether the value was one; an unreadable value opens
    // a span that keeps the colour around it, so that its "/color" still closes it.
    Vec4 color{1.0f};
    bool hasColor = false;
};

}  // namespace engine
