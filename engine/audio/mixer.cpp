/*
 * Turns queued play, adjust and stop commands into a mono sample stream. Send puts commands on a
 * queue; Mix and Skip empty that queue first, then move the voices on, so voice and master state
 * change only inside those two calls. Mix works block by block: each playing voice is resampled
 * and added to the block, then the master gain and a clamp are applied. Skip moves positions and
 * ramps by the same number of frames without producing samples. A voice slot is free exactly when
 * its clip is null.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_clip.h"

namespace engine {
namespace {

// Maps 16-bit samples to -1 up to just under 1: -32768 becomes -1.0.
constexpr float SAMPLE_SCALE = 1.0f / 32768.0f;

}  // namespace

// Both values are raised to at least 1, because StepFor divides by the rate and SlotForNewVoice
// needs a slot to offer.
Mixer::Mixer(int sampleRate, int maxVoices)
    : _sampleRate(std::max(1, sampleRate)), _voices(static_cast<size_t>(std::max(1, maxVoices))) {}

// A full queue drops the command and counts it rather than waiting; false tells the caller it will
// have no effect.
bool Mixer::Send(const MixerCommand& command) {
    if (_commands.TryPush(command)) {
        return true;
    }
    _lostCommands.fetch_add(1, std::memory_order_relaxed);
    return false;
}

void Mixer::Mix(float* out, size_t frames) {
    // Commands are drained once per call, so one that arrives while the blocks are being mixed
    // waits for the next call.
    ApplyCommands();
    for (size_t done = 0; done < frames; done += BLOCK_FRAMES) {
        MixBlock(out + done, std::min(BLOCK_FRAMES, frames - done));
    }
}

void Mixer::Mix(int16_t* out, size_t frames) {
    ApplyCommands();
    for (size_t done = 0; done < frames; done += BLOCK_FRAMES) {
        const size_t count = std::min(BLOCK_FRAMES, frames - done);
        MixBlock(_block.data(), count);
        for (size_t i = 0; i < count; ++i) {
            // The clamp in ApplyMaster keeps the block within -1 to 1, so scaling by 32767 stays
            // within int16_t; 32768 would overflow at exactly 1.0.
            out[done + i] = static_cast<int16_t>(std::lround(_block[i] * 32767.0f));
        }
    }
}

void Mixer::Skip(size_t frames) {
    ApplyCommands();
    if (frames == 0) {
        return;
    }
    for (Voice& voice : _voices) {
        if (voice.clip != nullptr) {
            SkipVoice(voice, frames);
        }
    }
    if (_masterRampFrames > 0) {
        if (frames >= _masterRampFrames) {
            _masterRampFrames = 0;
            _master = _masterTarget;
        } else {
            _masterRampFrames -= static_cast<uint32_t>(frames);
            _master += _masterStep * static_cast<float>(frames);
        }
    }
}

void Mixer::ApplyCommands() {
    MixerCommand command;
    while (_commands.TryPop(command)) {
        Apply(command);
    }
}

void Mixer::Apply(const MixerCommand& command) {
    switch (command.type) {
        case MixerCommandType::Play:
            Start(command);
            break;
        case MixerCommandType::Adjust:
            if (Voice* voice = Find(command.voice)) {
                Glide(*voice, std::clamp(command.volume, 0.0f, 1.0f), GLIDE_SECONDS);
                // Volume glides to avoid a click, while the new pitch applies from the next
                // sample.
                voice->step = StepFor(*voice->clip, command.pitch);
            }
            break;
        case MixerCommandType::Stop:
            if (Voice* voice = Find(command.voice)) {
                Fade(*voice, command.fadeSeconds);
            }
            break;
        case MixerCommandType::StopAll:
            // Visits voices directly instead of through Find, so those already fading also take
            // the new fade time.
            for (Voice& voice : _voices) {
                if (voice.clip != nullptr) {
                    Fade(voice, command.fadeSeconds);
                }
            }
            break;
        case MixerCommandType::SetMaster:
            _masterTarget = std::clamp(command.volume, 0.0f, 1.0f);
            _masterRampFrames = std::max<uint32_t>(1, FramesFor(GLIDE_SECONDS));
            _masterStep = (_masterTarget - _master) / static_cast<float>(_masterRampFrames);
            break;
    }
}

void Mixer::Start(const MixerCommand& command) {
    if (command.clip == nullptr || command.clip->FrameCount() == 0) {
        return;
    }
    Voice* slot = SlotForNewVoice();
    if (slot == nullptr) {
        _refusedVoices.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // Taking over a busy slot leaves the active count unchanged: one voice ends as another begins.
    if (slot->clip != nullptr) {
        _stolenVoices.fetch_add(1, std::memory_order_relaxed);
    } else {
        _activeVoices.fetch_add(1, std::memory_order_relaxed);
    }
    const float volume = std::clamp(command.volume, 0.0f, 1.0f);
    *slot = Voice{};
    slot->clip = command.clip;
    slot->id = command.voice;
    slot->order = _nextOrder++;
    slot->step = StepFor(*command.clip, command.pitch);
    slot->gain = volume;
    slot->target = volume;
    slot->loop = command.loop;
    command.clip->CountVoiceStarted();
}

Mixer::Voice* Mixer::SlotForNewVoice() {
    Voice* victim = nullptr;
    for (Voice& voice : _voices) {
        if (voice.clip == nullptr) {
            return &voice;
        }
        // Loops are never taken over; when every slot holds one, the result is null and the new
        // sound is refused. Otherwise the lowest target goes, the oldest on a tie: with targets
        // 0.5, 0.2 (order 7) and 0.2 (order 3), order 3 is replaced.
        if (voice.loop) {
            continue;
        }
        // A fading voice is heading for silence: its target is what it will sound like.
        if (victim == nullptr || voice.target < victim->target ||
            (voice.target == victim->target && voice.order < victim->order)) {
            victim = &voice;
        }
    }
    return victim;
}

Mixer::Voice* Mixer::Find(uint32_t id) {
    if (id == 0) {
        return nullptr;
    }
    for (Voice& voice : _voices) {
        // A stopping voice can't be found, so a late Adjust cannot revive it and a second Stop
        // cannot restart its fade.
        if (voice.clip != nullptr && voice.id == id && !voice.stopping) {
            return &voice;
        }
    }
    return nullptr;
}

void Mixer::Glide(Voice& voice, float target, float seconds) {
    voice.target = target;
    // At least one frame, so the division below is defined. Going from gain 0.2 to 0.6 over 4
    // frames gives a step of 0.1.
    voice.rampFrames = std::max<uint32_t>(1, FramesFor(seconds));
    voice.gainStep = (target - voice.gain) / static_cast<float>(voice.rampFrames);
}

void Mixer::Fade(Voice& voice, float seconds) {
    // A voice at zero gain is already silent, so it frees its slot without a fade.
    if (seconds <= 0.0f || voice.gain <= 0.0f) {
        Free(voice);
        return;
    }
    voice.stopping = true;
    Glide(voice, 0.0f, seconds);
}

void Mixer::Free(Voice& voice) {
    if (voice.clip != nullptr) {
        _activeVoices.fetch_sub(1, std::memory_order_relaxed);
    }
    voice = Voice{};
}

double Mixer::StepFor(const SoundClip& clip, float pitch) const {
    // Clip frames to advance per output frame: a 22050 Hz clip at pitch 1 in a 44100 Hz mix moves
    // 0.5 at a time.
    return static_cast<double>(std::clamp(pitch, MIN_PITCH, MAX_PITCH)) * clip.SampleRate() /
           _sampleRate;
}

uint32_t Mixer::FramesFor(float seconds) const {
    return static_cast<uint32_t>(std::max(0.0f, seconds) * static_cast<float>(_sampleRate));
}

void Mixer::MixBlock(float* out, size_t frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& voice : _voices) {
        if (voice.clip != nullptr) {
            MixVoice(voice, out, frames);
        }
    }
    ApplyMaster(out, frames);
}

void Mixer::MixVoice(Voice& voice, float* out, size_t frames) {
    const int16_t* samples = voice.clip->Samples().data();
    const size_t length = voice.clip->FrameCount();
    const auto end = static_cast<double>(length);
    for (size_t i = 0; i < frames; ++i) {
        // Position stays below the clip's length between samples, and Start refuses empty clips,
        // so this index is valid.
        const auto index = static_cast<size_t>(voice.position);
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
        const float first = samples[index];
        // Past the last sample a loop reads its start, a one-shot silence.
        const float second = index + 1 < length ? samples[index + 1]
                             : voice.loop       ? samples[0]
                                                : 0.0f;
        out[i] += (first + (second - first) * fraction) * SAMPLE_SCALE * voice.gain;
        if (voice.rampFrames > 0) {
            voice.gain += voice.gainStep;
            if (--voice.rampFrames == 0) {
                // Lands exactly on the target, dropping the rounding error the steps gathered.
                voice.gain = voice.target;
                if (voice.stopping) {
                    Free(voice);
                    return;
                }
            }
        }
        voice.position += voice.step;
        if (voice.position >= end) {
            if (!voice.loop) {
                Free(voice);
                return;
            }
            // The remainder keeps the overshoot, even past several lengths: in a 10-frame loop,
            // 13.5 becomes 3.5.
            voice.position = std::fmod(voice.position, end);
        }
    }
}

void Mixer::SkipVoice(Voice& voice, size_t frames) {
    if (voice.rampFrames > 0) {
        if (frames >= voice.rampFrames) {
            if (voice.stopping) {
                // MixVoice frees it on the sample its fade reaches silence, before it moves on.
                Free(voice);
                return;
            }
            voice.rampFrames = 0;
            voice.gain = voice.target;
        } else {
            voice.rampFrames -= static_cast<uint32_t>(frames);
            // The ramp is linear, so many steps collapse into one multiplication.
            voice.gain += voice.gainStep * static_cast<float>(frames);
        }
    }
    const auto end = static_cast<double>(voice.clip->FrameCount());
    voice.position += voice.step * static_cast<double>(frames);
    if (voice.position >= end) {
        if (!voice.loop) {
            Free(voice);
            return;
        }
        voice.position = std::fmod(voice.position, end);
    }
}

void Mixer::ApplyMaster(float* out, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        if (_masterRampFrames > 0) {
            _master += _masterStep;
            if (--_masterRampFrames == 0) {
                _master = _masterTarget;
            }
        }
        // Summed voices can exceed full scale, so the limit comes last, after the master gain.
        out[i] = std::clamp(out[i] * _master, -1.0f, 1.0f);
    }
}

}  // namespace engine
