// Names one playing voice (a loop, or a one-shot the game wants to adjust or stop). Ids are unique
// in the process, so a handle kept past its voice, or past its audio system, matches nothing:
// adjusting or stopping it does nothing. The empty handle (id 0) names no voice.
#pragma once

#include <cstdint>

namespace engine {

struct VoiceHandle {
    uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

}  // namespace engine
