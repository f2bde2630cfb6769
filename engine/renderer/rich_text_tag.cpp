// RichTextTag: reading one tag and a colour value.
#include "engine/renderer/rich_text_tag.h"

namespace engine {
namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameCharacter(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Comparing the sizes first lets one index serve both views. Only A-Z is folded, whatever the
// locale; every other byte must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA", optionally in double quotes.
bool ParseColor(std::string_view value, Vec4& color) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    // The size is tested before value[0], so an empty value is refused without being indexed.
    if ((value.size() != 7 && value.size() != 9) || value[0] != '#') {
        return false;
    }
    // Starting from ones leaves alpha at 1 for the six-digit form. Filling a local keeps `color`
    // unchanged when a later digit is bad.
    Vec4 parsed{1.0f};
    // Channel n reads characters 2n+1 and 2n+2: in "#FF8000" green is '8' and '0', 128 / 255 =
    // about 0.502, and the loop ends after blue because 7 < 7 fails.
    for (size_t channel = 0; channel * 2 + 1 < value.size(); ++channel) {
        const int high = HexDigit(value[channel * 2 + 1]);
        const int low = HexDigit(value[channel * 2 + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        parsed[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    color = parsed;
    return true;
}

}  // namespace

// Every early return hands back the default tag, since nothing is written to it until the closing
// '>' has been found.
RichTextTag RichTextTag::At(std::string_view text, size_t at) {
    RichTextTag tag;
    if (at >= text.size() || text[at] != '<') {
        return tag;
    }
    size_t i = at + 1;
    const bool closing = i < text.size() && text[i] == '/';
    if (closing) {
        ++i;
    }
    const size_t nameStart = i;
    if (i >= text.size() || !IsLetter(text[i])) {
        return tag;
    }
    while (i < text.size() && IsNameCharacter(text[i])) {
        ++i;
    }
    const std::string_view name = text.substr(nameStart, i - nameStart);
    size_t valueStart = i;
    if (i < text.size() && (text[i] == '=' || text[i] == ' ')) {
        valueStart = ++i;
        // Stopping at '<' or a line break makes the '>' test below fail, so an unclosed tag cannot
        // swallow the text or tag after it.
        while (i < text.size() && text[i] != '>' && text[i] != '<' && text[i] != '\n') {
            ++i;
        }
    }
    if (i >= text.size() || text[i] != '>') {
        return tag;
    }
    // For "<color=#FF0000>" at 0, i is 14 and the length 15.
    tag.length = i + 1 - at;
    const std::string_view value = text.substr(valueStart, i - valueStart);
    if (!EqualsIgnoringCase(name, "color")) {
        tag.kind = Kind::Other;
    } else if (closing) {
        tag.kind = Kind::ColorClose;
    } else {
        tag.kind = Kind::ColorOpen;
        // "<color>" has an empty value, so it still opens a span, with hasColor false.
        tag.hasColor = ParseColor(value, tag.color);
    }
    return tag;
}

}  // namespace engine
