// Engine log: one line per message, tagged with its level. Tests capture the lines through a sink.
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
