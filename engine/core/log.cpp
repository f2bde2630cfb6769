#include "engine/core/log.h"

#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/text_escape.h"

namespace engine {
namespace {

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Messages echo names and text from files; whatever those hold, a line stays one printable
    // line. Messages that need nothing escaped (nearly all) are passed on as they are.
    std::string escaped;
    if (!TextEscape::IsPrintable(message)) {
        escaped = TextEscape::Printable(message);
        message = escaped;
    }
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(message.size()),
                 message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace engine
