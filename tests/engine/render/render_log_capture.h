// Collects the engine log lines written while it lives, instead of printing them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace render_test {

class LogCapture {
public:
    LogCapture() {
        // Each line is copied into a string, as the view need not outlive the call.
        _previous = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view text) { _lines.emplace_back(text); });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(_previous)); }
    // The installed sink holds this object's address, and a copy would restore the previous sink a
    // second time. Nested captures must end in reverse order, since each puts back the sink it
    // replaced.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    std::string All() const {
        std::string all;
        for (const std::string& line : _lines) {
            all += line + "\n";
        }
        return all;
    }

private:
    std::vector<std::string> _lines;
    engine::Log::Sink _previous;
};

}  // namespace render_test
