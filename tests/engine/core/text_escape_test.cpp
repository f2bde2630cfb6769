// Printable text from any bytes: control bytes and malformed UTF-8 escaped, real text kept, and
// the log writing every message as one printable line.
#include "engine/core/text_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(TextEscapeTest, EscapesControlBytesAndMalformedUtf8Only) {
    // The row with a NUL passes its length of 6, because building a string from a plain literal
    // would stop at the NUL. In malformed sequences each byte is escaped separately, so the
    // overlong slash becomes two escapes.
    const struct {
        const char* what;
        std::string text;
        std::string printable;
    } rows[] = {
        {"plain text", "templates/car.json ~!{}", "templates/car.json ~!{}"},
        {"a NUL, a newline, DEL", std::string("a\0b\nc\x7f", 6), "a\\x00b\\x0ac\\x7f"},
        {"well-formed UTF-8", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97",
         "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"},
        {"a stray byte", "x\xffy", "x\\xffy"},
        {"a lone continuation byte", "\x80", "\\x80"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a sequence cut short", "ok\xe2\x82", "ok\\xe2\\x82"},
        {"an escape already", "\\x00", "\\x00"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(TextEscape::Printable(row.text), row.printable);
        EXPECT_EQ(TextEscape::IsPrintable(row.text), row.text == row.printable);
        // Holds because a backslash is not escaped itself. The price is that a real NUL and the
        // four typed characters \x00 print alike.
        EXPECT_EQ(TextEscape::Printable(row.printable), row.printable) << "escaping twice";
    }
}

TEST(TextEscapeTest, TheLogWritesEveryMessageAsOnePrintableLine) {
    std::vector<std::string> lines;
    // The sink refers to the local lines, so the previous one is put back before this test
    // returns.
    Log::Sink previous =
        Log::SetSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    // The explicit length of 16 keeps the bytes after the NUL in the message.
    Log::Error(std::string("bad name 'a\0\nb\xff'", 16));
    Log::Warning("fine name 'Caf\xc3\xa9'");
    Log::SetSink(std::move(previous));
    EXPECT_EQ(lines, (std::vector<std::string>{"bad name 'a\\x00\\x0ab\\xff'",
                                               "fine name 'Caf\xc3\xa9'"}));
}

}  // namespace
}  // namespace engine
