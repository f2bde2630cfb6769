/*
 * Takes over the name and samples by move, and works out the length in seconds: 22050 samples at
 * 44100 Hz last 0.5.
 */
#include "engine/audio/sound_clip.h"

#include <utility>

namespace engine {

SoundClip::SoundClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _samples(std::move(samples)) {}

double SoundClip::Seconds() const {
    return _sampleRate > 0 ? static_cast<double>(_samples.size()) / _sampleRate : 0.0;
}

}  // namespace engine
