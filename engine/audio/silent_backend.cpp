/*
 * Turns frame time into a whole number of samples and runs the mixer by that many, with no device
 * behind it.
 */
#include "engine/audio/silent_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixer.h"

namespace engine {

bool SilentBackend::Start(Mixer& mixer, std::string&) {
    _mixer = &mixer;
    _carry = 0.0;
    return true;
}

void SilentBackend::Update(float unscaledDeltaTime) {
    if (_mixer == nullptr || _paused) {
        return;
    }
    // At 44100 Hz a frame of 0.0101 s wants 445.41 samples: 445 are mixed and 0.41 carries over.
    // Negative time counts as zero.
    const double wanted =
        _carry + static_cast<double>(std::max(0.0f, unscaledDeltaTime)) * _mixer->SampleRate();
    const double whole = std::floor(wanted);
    _carry = wanted - whole;
    Advance(static_cast<size_t>(whole));
}

void SilentBackend::Advance(size_t frames) {
    if (_mixer == nullptr) {
        return;
    }
    // A frame too short for one whole sample still gets its commands applied.
    if (frames == 0) {
        _mixer->Mix(_buffer.data(), 0);
        return;
    }
    if (_levels == Levels::Unmetered) {
        _mixer->Skip(frames);
        _framesMixed += frames;
        return;
    }
    for (size_t done = 0; done < frames; done += CHUNK_FRAMES) {
        const size_t count = std::min(CHUNK_FRAMES, frames - done);
        _mixer->Mix(_buffer.data(), count);
        for (size_t i = 0; i < count; ++i) {
            _loudest = std::max(_loudest, std::abs(_buffer[i]));
        }
    }
    _framesMixed += frames;
}

}  // namespace engine
