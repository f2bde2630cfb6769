/*
 * Splits text into well-formed UTF-8 characters and decides which of them may stand in a message.
 * SequenceLength measures the character at the front, PrintableLength turns that answer into 0 for
 * control bytes, and Printable and IsPrintable both walk the text with it, so they agree on what
 * is escaped. The two length methods read text[0] and need a non-empty view.
 */
#include "engine/core/text_escape.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xc0) == 0x80;
}

}  // namespace

size_t TextEscape::PrintableLength(std::string_view text) {
    const auto c = static_cast<unsigned char>(text[0]);
    return c < 0x20 || c == 0x7f ? 0 : SequenceLength(text);
}

size_t TextEscape::SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return 1;
    }
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // After 0xe0 a second byte below 0xa0 would spell a code point that fits in two bytes;
        // after 0xed one above 0x9f would give a surrogate, as 0xed 0xa0 0x80 would give U+D800.
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < low || second > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
            return 0;
        }
    }
    return length;
}

bool TextEscape::IsPrintable(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = PrintableLength(text.substr(i));
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string TextEscape::Printable(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = PrintableLength(text.substr(i));
        if (length == 0) {
            // Only one byte is escaped before trying again, so the text after a broken sequence
            // survives: 0xe2 followed by "(" becomes "\xe2(".
            const auto c = static_cast<unsigned char>(text[i]);
            out.append("\\x").push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0xf]);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace engine
