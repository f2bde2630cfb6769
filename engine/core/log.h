// Engine log: one line per message, tagged with its level. Tests capture the lines through a sink.
// Control bytes and malformed UTF-8 in a message are written escaped (text_escape.h), so a line
// never carries raw binary from a file it names.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Replaces where lines go (standard error by default); an empty sink restores the default.
    // Returns the sink that was installed before.
    static Sink SetSink(Sink sink);
};

}  // namespace engine
