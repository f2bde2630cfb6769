// Text from files made printable for messages: a log line or an error shown to the player must
// never carry raw binary, whatever a damaged or hostile file holds.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class TextEscape {
public:
    // `text` with every control byte (below 0x20, and 0x7f) and every byte that is not part of
    // well-formed UTF-8 written as \xNN ("\x00", "\xff"). Printable ASCII and well-formed UTF-8
    // (accented names, symbols) stay as they are, so escaping escaped text changes nothing.
    static std::string Printable(std::string_view text);
    // Whether Printable(text) would be `text` itself.
    static bool IsPrintable(std::string_view text);

private:
    // The length of the printable character starting `text` (not empty), or 0 for a byte that
    // is escaped.
    static size_t PrintableLength(std::string_view text);
    // The length of the well-formed UTF-8 sequence starting `text`, or 0 if there is none.
    static size_t SequenceLength(std::string_view text);
};

}  // namespace engine
