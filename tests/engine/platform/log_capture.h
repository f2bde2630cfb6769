// Collects the engine log lines written while it lives, instead of printing them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace platform_test {

// Installs its own sink in engine::Log while it lives and puts the previous one back at the end,
// so nested captures must end in reverse order. The sink holds `this`, so the object must stay in
// place and cannot be copied.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        _previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            _lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }

private:
    std::vector<Line> _lines;
    engine::Log::Sink _previous;
};

}  // namespace platform_test
