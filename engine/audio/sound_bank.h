// The decoded sounds by name. Sounds are read once, at start (every WAV file of a folder, named by
// its file name without ".wav"), or made in code, and stay until the bank goes: each clip lives at
// a fixed address, so the mixer can hold a clip while the game adds others.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace engine {

struct SoundLoadReport {
    int loaded = 0;
    int failed = 0;
    double milliseconds = 0.0;  // reading and decoding
};

class SoundBank {
public:
    SoundBank() = default;
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Adds every *.wav of `folder` (not its subfolders), in name order. A missing folder adds
    // nothing and is not a fault; a file that cannot be decoded is skipped with a warning naming
    // it and why.
    SoundLoadReport LoadFolder(const std::filesystem::path& folder);
    // Adds one sound; false with a warning when the name is taken, empty, or the sound has no
    // samples or no rate.
    bool Add(std::string name, int sampleRate, std::vector<int16_t> samples);

    // Null when there is no sound of that name.
    const SoundClip* Find(std::string_view name) const;
    size_t Count() const { return _clips.size(); }
    // Sample memory of every clip.
    size_t Bytes() const;
    std::vector<std::string> Names() const;

private:
    std::vector<std::unique_ptr<SoundClip>> _clips;
    std::map<std::string, const SoundClip*, std::less<>> _byName;
};

}  // namespace engine
