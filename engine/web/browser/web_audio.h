// The page's sound: the audio system's output moves from the silent backend to emscripten's
// OpenAL (over Web Audio) at the player's first touch or click, since a browser lets a page start
// sound only from a gesture of the user. An audio context made outside one (the page's own
// script touching the canvas) is held suspended by the browser; a later gesture resumes it.
//
// There are no threads in the page: the backend is fed from the frame loop (AudioSystem::Update),
// with enough queued ahead to cover a late frame. Pausing (the tab hidden) pauses the source at
// once, as the frame loop stops.
#pragma once

namespace engine {

class AudioSystem;
class OpenAlBackend;

class WebAudio {
public:
    // One buffer's length and how many are queued: 6 x 1024 samples at 44.1 kHz is 139 ms of
    // sound ahead of what is heard, so a frame that comes up to about 120 ms late (a level
    // loading, the browser collecting garbage) leaves no gap; a tap is heard that much after it.
    static constexpr int BUFFER_FRAMES = 1024;
    static constexpr int BUFFER_COUNT = 6;

    WebAudio() = default;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // Called from the handler of a touch's end or a mouse button (the browser counts those as
    // the user's gestures): opens the device the first time, resumes a held context later.
    // Nothing after the device could not be opened (the game plays on silently).
    void OnGesture(AudioSystem& audio);

    // The device backend in use, or null before the first gesture (or without a device).
    static const OpenAlBackend* Device(const AudioSystem& audio);
    // The page's audio context exists and plays (the browser is not holding it).
    static bool IsRunning();

private:
    bool _tried = false;
};

}  // namespace engine
