/*
 * Fills the bank and looks sounds up in it. LoadFolder collects the files, decodes each and hands
 * the samples to Add, the one place where clips are made and names checked. The vector owns the
 * clips, while the map only points at them.
 */
#include "engine/audio/sound_bank.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

namespace engine {

SoundLoadReport SoundBank::LoadFolder(const std::filesystem::path& folder) {
    const auto started = std::chrono::steady_clock::now();
    SoundLoadReport report;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return report;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // The match is exact, so a file ending in ".WAV" is passed over and not counted as failed.
        if (entry.is_regular_file(ec) && entry.path().extension() == ".wav") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the load order, and so the order of the
    // warnings, the same on every machine.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        WavData data;
        std::string error;
        if (!WavFile::Read(file, data, error)) {
            Log::Warning("sound skipped: " + error);
            ++report.failed;
            continue;
        }
        // A file whose name is already in the bank counts as failed, and the earlier sound stays.
        if (Add(file.stem().string(), data.sampleRate, std::move(data.samples))) {
            ++report.loaded;
        } else {
            ++report.failed;
        }
    }
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return report;
}

bool SoundBank::Add(std::string name, int sampleRate, std::vector<int16_t> samples) {
    if (name.empty() || _byName.contains(name)) {
        Log::Warning("sound \"" + name +
                     "\" not added: " + (name.empty() ? "it has no name" : "the name is taken"));
        return false;
    }
    if (samples.empty() || sampleRate <= 0) {
        Log::Warning("sound \"" + name + "\" not added: it has no samples or no sample rate");
        return false;
    }
    // The clip gets a copy of the name because the original is moved into the map on the next
    // line. The raw pointer stays valid when the unique_ptr moves into the vector, and when the
    // vector grows, since the clip itself does not move.
    auto clip = std::make_unique<SoundClip>(name, sampleRate, std::move(samples));
    _byName.emplace(std::move(name), clip.get());
    _clips.push_back(std::move(clip));
    return true;
}

const SoundClip* SoundBank::Find(std::string_view name) const {
    // The map's transparent comparison takes the string_view as it is, without building a string.
    const auto found = _byName.find(name);
    return found != _byName.end() ? found->second : nullptr;
}

size_t SoundBank::Bytes() const {
    size_t bytes = 0;
    for (const auto& clip : _clips) {
        bytes += clip->Bytes();
    }
    return bytes;
}

// Sorted by name, as the map is, not in the order of adding.
std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    names.reserve(_byName.size());
    for (const auto& [name, clip] : _byName) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
