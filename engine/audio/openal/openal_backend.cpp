/*
 * Streams the mixer's output through one OpenAL source by cycling a fixed set of buffers. Start
 * opens the device, fills and queues every buffer, then starts the feeding thread if the options
 * ask for one. From then on Service does each round, called by Run on that thread or by Update on
 * the caller's. Fill is the one place that pulls samples from the mixer. The thread must be joined
 * before the device closes or the mixer pointer is cleared, because a round uses both.
 */
#include "engine/audio/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>

#include "engine/audio/mixer.h"

namespace engine {
namespace {

// The header keeps the device and context as void*, so code including it needs no OpenAL headers;
// these casts restore the types.
ALCdevice* AsDevice(void* device) {
    return static_cast<ALCdevice*>(device);
}

ALCcontext* AsContext(void* context) {
    return static_cast<ALCcontext*>(context);
}

}  // namespace

OpenAlBackend::OpenAlBackend(Options options) : _options(options) {
    // Out of range options are raised, not refused: bufferCount 1 becomes 2, so one buffer can
    // play while the other is refilled.
    _options.bufferFrames = std::max(64, _options.bufferFrames);
    _options.bufferCount = std::max(2, _options.bufferCount);
}

OpenAlBackend::~OpenAlBackend() {
    Stop();
}

bool OpenAlBackend::OpenDevice(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        error = "OpenAL found no sound output device";
        return false;
    }
    _device = device;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        error = "OpenAL could not make a context on its sound device";
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        CloseDevice();
        return false;
    }
    // Stored only once the context is current. In the failure branch above it is still null, so
    // CloseDevice does not destroy the context a second time.
    _context = context;
    // Clears any earlier error, so the check below answers only for making the source and buffers.
    alGetError();
    alGenSources(1, &_source);
    _buffers.assign(static_cast<size_t>(_options.bufferCount), 0u);
    alGenBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        error = "OpenAL could not make its source and buffers";
        CloseDevice();
        return false;
    }
    // Plain stereo-centred output: no 3D placement, no distance fading.
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(_source, AL_ROLLOFF_FACTOR, 0.0f);
    return true;
}

// Takes down whatever OpenDevice got made, so it also serves a half-finished open. The order
// matters: a playing source cannot drop its queue, a buffer still queued cannot be deleted, and
// the device closes only after its context is gone.
void OpenAlBackend::CloseDevice() {
    if (_source != 0) {
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
        _source = 0;
    }
    if (!_buffers.empty() && _context != nullptr) {
        alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    }
    _buffers.clear();
    if (_context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(AsContext(_context));
        _context = nullptr;
    }
    if (_device != nullptr) {
        alcCloseDevice(AsDevice(_device));
        _device = nullptr;
    }
}

bool OpenAlBackend::Start(Mixer& mixer, std::string& error) {
    Stop();
    if (!OpenDevice(error)) {
        return false;
    }
    _mixer = &mixer;
    _samples.assign(static_cast<size_t>(_options.bufferFrames), 0);
    // Fill needs the mixer and the sized sample buffer set just above. These first mixes run on
    // the caller's thread, before the feeder exists, so Mix still has one caller at a time.
    for (const unsigned buffer : _buffers) {
        Fill(buffer);
    }
    alSourceQueueBuffers(_source, static_cast<ALsizei>(_buffers.size()), _buffers.data());
    // A pause set before Start is honoured here: the source stays queued but unplayed until
    // FollowPause sees the flag change.
    _sourcePaused = _paused.load(std::memory_order_acquire);
    _sourceHeld.store(_sourcePaused, std::memory_order_relaxed);
    if (!_sourcePaused) {
        alSourcePlay(_source);
    }
    if (_options.ownThread) {
        _running.store(true, std::memory_order_release);
        _thread = std::thread([this] { Run(); });
    }
    return true;
}

void OpenAlBackend::Stop() {
    _running.store(false, std::memory_order_release);
    if (_thread.joinable()) {
        _thread.join();
    }
    CloseDevice();
    _mixer = nullptr;
}

void OpenAlBackend::SetPaused(bool paused) {
    _paused.store(paused, std::memory_order_release);
    if (!_options.ownThread && _source != 0) {
        FollowPause(paused);
    }
}

void OpenAlBackend::Update(float) {
    if (!_options.ownThread && _source != 0) {
        Service();
    }
}

// With the defaults at 44100 Hz this is 4 x 512 / 44100, about 46 ms, plus about 70 ms for the
// device. Without a mixer the default rate stands in.
float OpenAlBackend::LatencySeconds() const {
    const int rate = _mixer != nullptr ? _mixer->SampleRate() : Mixer::DEFAULT_SAMPLE_RATE;
    return static_cast<float>(_options.bufferFrames * _options.bufferCount) /
               static_cast<float>(rate) +
           DEVICE_LATENCY_SECONDS;
}

void OpenAlBackend::Fill(unsigned buffer) {
    _mixer->Mix(_samples.data(), _samples.size());
    alBufferData(buffer, AL_FORMAT_MONO16, _samples.data(),
                 static_cast<ALsizei>(_samples.size() * sizeof(int16_t)), _mixer->SampleRate());
}

// Acts only on a change, so calling it every round does not issue play or pause again.
void OpenAlBackend::FollowPause(bool paused) {
    if (paused == _sourcePaused) {
        return;
    }
    _sourcePaused = paused;
    _sourceHeld.store(paused, std::memory_order_relaxed);
    if (paused) {
        alSourcePause(_source);
    } else {
        alSourcePlay(_source);
    }
}

void OpenAlBackend::Service() {
    const bool paused = _paused.load(std::memory_order_acquire);
    FollowPause(paused);
    // Nothing is mixed while paused, so voices hold their place and commands wait in the mixer's
    // queue. Returning here also keeps a paused source from being counted as an underrun below.
    if (paused) {
        return;
    }
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    // Unqueueing yields the oldest played buffer. If two of four have played, those two are
    // refilled in turn and go behind the two still waiting, which keeps the sound in order.
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        Fill(buffer);
        alSourceQueueBuffers(_source, 1, &buffer);
        _buffersFed.fetch_add(1, std::memory_order_relaxed);
    }
    ALint state = AL_PLAYING;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        // Every buffer had played before it was refilled: start again from the fresh ones.
        _underruns.fetch_add(1, std::memory_order_relaxed);
        alSourcePlay(_source);
    }
}

// At 512 samples and 44100 Hz a buffer lasts about 11.6 ms and the nap about 2.9 ms. The running
// flag is read once per round, so Stop may wait out a nap.
void OpenAlBackend::Run() {
    // A quarter of a buffer between rounds: a played buffer waits at most that long.
    const auto nap = std::chrono::duration<double>(0.25 * _options.bufferFrames /
                                                   static_cast<double>(_mixer->SampleRate()));
    while (_running.load(std::memory_order_acquire)) {
        Service();
        std::this_thread::sleep_for(nap);
    }
}

}  // namespace engine
