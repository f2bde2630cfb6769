// Plays the mix through OpenAL: OpenAL Soft on the desktop, and in the browser the OpenAL that
// emscripten provides over Web Audio, with the same code. One streaming source is fed a ring of
// short 16-bit mono buffers: whenever the source has played one, it is refilled from the mixer and
// queued again, and a source that ran dry (a stall) is started again.
//
// The feeding runs on the backend's own thread (the desktop) or, where a page has no threads, in
// Update once per frame (Options::ownThread false; the buffers must then outlast a frame). Every
// OpenAL call after Start is made from the feeding side, pause and resume included, so the game's
// thread never touches the device: SetPaused only sets a flag the feeder reads. Without a thread
// of its own the feeder is the game's thread, and SetPaused pauses the source at once (a page
// that is hidden runs no more frames to do it in).
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class OpenAlBackend : public AudioBackend {
public:
    // What the device itself holds beyond the source's buffers: OpenAL Soft mixes three periods
    // of 1024 samples ahead by default.
    static constexpr float DEVICE_LATENCY_SECONDS = 3.0f * 1024.0f / 44100.0f;

    struct Options {
        bool ownThread = true;
        int bufferFrames = 512;  // one buffer's length, in samples
        int bufferCount = 4;     // buffers in flight: the latency is count x frames / rate
    };

    OpenAlBackend() : OpenAlBackend(Options{}) {}
    explicit OpenAlBackend(Options options);
    ~OpenAlBackend() override;

    const char* Name() const override { return "openal"; }
    bool Start(Mixer& mixer, std::string& error) override;
    void Stop() override;
    void SetPaused(bool paused) override;
    // Feeds the source when the backend has no thread of its own.
    void Update(float unscaledDeltaTime) override;
    // The source's buffers and the device's own.
    float LatencySeconds() const override;

    bool IsRunning() const { return _source != 0; }
    // Buffers refilled after the first ones, and restarts after the source ran dry.
    uint64_t BuffersFed() const { return _buffersFed.load(std::memory_order_relaxed); }
    uint32_t Underruns() const { return _underruns.load(std::memory_order_relaxed); }
    // The source is held paused (the feeder has seen the pause).
    bool IsSourcePaused() const { return _sourceHeld.load(std::memory_order_relaxed); }

private:
    bool OpenDevice(std::string& error);
    void CloseDevice();
    void Fill(unsigned buffer);
    // Pauses or plays the source as the pause flag says.
    void FollowPause(bool paused);
    // One round of feeding: follows the pause flag, refills what was played, restarts after a
    // stall.
    void Service();
    void Run();

    Options _options;
    Mixer* _mixer = nullptr;
    void* _device = nullptr;   // ALCdevice*
    void* _context = nullptr;  // ALCcontext*
    unsigned _source = 0;
    std::vector<unsigned> _buffers;
    std::vector<int16_t> _samples;  // one buffer's worth, made at Start
    bool _sourcePaused = false;     // the feeder's view
    std::thread _thread;
    std::atomic<bool> _running{false};
    std::atomic<bool> _paused{false};
    std::atomic<uint64_t> _buffersFed{0};
    std::atomic<uint32_t> _underruns{0};
    std::atomic<bool> _sourceHeld{false};  // _sourcePaused, for other threads
};

}  // namespace engine
