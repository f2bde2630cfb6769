/*
 * Collects samples for each finger that is down and turns them into one touch event when the
 * finger ends. Observe must be called once per frame with a rising clock, because it dates each
 * sample by the clock of the call before. Ended fingers go through Close to MakeTouch, which picks
 * the kind and, for a swipe, asks KeptPoints for a reduced path. Times are rounded and positions
 * are kept in reference pixels, and Reproduces checks the reduction against the pixels that were
 * seen.
 */
#include "app/touch_recorder.h"

#include <algorithm>

#include "app/finger_path.h"
#include "app/reference_screen.h"
#include "engine/input/gesture_recognizer.h"
#include "engine/input/input.h"

namespace app {

void TouchRecorder::Observe(const engine::Input& input, double clock, engine::Vec2 screenSize) {
    // With calls at 1.00, 1.02 and 1.04, a finger that began in the second frame starts at 1.00.
    // Its first sample has elapsed time 0 and its next one 0.02.
    const double wentDown = _previousClock;
    _previousClock = clock;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const engine::Touch& touch = input.GetTouch(i);
        auto finger = std::find_if(_down.begin(), _down.end(),
                                   [&touch](const Finger& f) { return f.id == touch.fingerId; });
        // A finger first seen without Began, such as one already down when recording starts, is
        // recorded from this frame on.
        if (touch.phase == engine::TouchPhase::Began || finger == _down.end()) {
            _down.push_back(Finger{touch.fingerId, wentDown, screenSize, {}});
            // push_back may move the vector's storage, so the iterator is taken anew.
            finger = _down.end() - 1;
        }
        const double elapsed = wentDown - finger->start;
        finger->samples.push_back(Sample{
            elapsed, ReferenceScreen::FromScreen(touch.position, screenSize), touch.position});
        if (touch.phase == engine::TouchPhase::Ended ||
            touch.phase == engine::TouchPhase::Canceled) {
            Close(*finger, elapsed, touch.phase == engine::TouchPhase::Canceled);
            _down.erase(finger);
        }
    }
}

void TouchRecorder::Finish() {
    for (Finger& finger : _down) {
        Close(finger, _previousClock - finger.start, false);
    }
    _down.clear();
}

std::vector<TouchEvent> TouchRecorder::TakeNew() {
    // _taken is an index into _events, which only grows, so Events still returns touches that were
    // already handed out.
    std::vector<TouchEvent> taken(_events.begin() + static_cast<std::ptrdiff_t>(_taken),
                                  _events.end());
    _taken = _events.size();
    return taken;
}

void TouchRecorder::Close(Finger& finger, double elapsed, bool canceled) {
    _events.push_back(MakeTouch(finger, elapsed, canceled));
}

TouchEvent TouchRecorder::MakeTouch(const Finger& finger, double elapsed, bool canceled) {
    TouchEvent touch;
    touch.at = FingerPath::RoundTime(finger.start);
    touch.seconds = FingerPath::RoundTime(elapsed);
    touch.canceled = canceled;
    touch.from = finger.samples.front().position;
    touch.to = finger.samples.back().position;
    // Movement is judged on raw pixels, which have not gone through the conversion to reference
    // pixels and its rounding.
    const bool moved = std::any_of(
        finger.samples.begin(), finger.samples.end(),
        [&finger](const Sample& s) { return s.pixels != finger.samples.front().pixels; });
    if (!moved) {
        const float tapSeconds = engine::GestureRecognizer::Thresholds{}.tapMaxSeconds;
        touch.kind = touch.seconds <= tapSeconds ? TouchKind::Tap : TouchKind::Hold;
        return touch;
    }
    touch.kind = TouchKind::Swipe;
    touch.path = KeptPoints(finger, touch);
    return touch;
}

std::vector<TimedPoint> TouchRecorder::KeptPoints(const Finger& finger, const TouchEvent& touch) {
    const std::vector<Sample>& samples = finger.samples;
    const size_t last = samples.size() - 1;
    // Uses the rounded times that end up in the event, so the check below runs on the values a
    // replay will see. The last sample stands for the end of the touch, with its full duration.
    const auto pointOf = [&](size_t i) {
        return i == last
                   ? TimedPoint{touch.seconds, touch.to}
                   : TimedPoint{FingerPath::RoundTime(samples[i].elapsed), samples[i].position};
    };
    std::vector<TimedPoint> kept;
    TimedPoint start{0.0, touch.from};
    for (size_t anchor = 0; anchor < last;) {
        size_t reach = last;
        // Tries the farthest sample first and steps back. Neighbouring samples have nothing
        // between them, so the search stops at anchor + 1 at the latest and the anchor always
        // moves on.
        while (reach > anchor + 1 && !Reproduces(finger, anchor, reach, start, pointOf(reach))) {
            --reach;
        }
        // The end is already stored in touch.to and touch.seconds, so it is not added to the path.
        if (reach == last) {
            break;
        }
        start = pointOf(reach);
        kept.push_back(start);
        anchor = reach;
    }
    return kept;
}

bool TouchRecorder::Reproduces(const Finger& finger, size_t from, size_t to,
                               const TimedPoint& start, const TimedPoint& end) {
    for (size_t i = from + 1; i < to; ++i) {
        const Sample& sample = finger.samples[i];
        const glm::dvec2 replayed = FingerPath::Between(start, end, sample.elapsed);
        // The replayed point takes the same conversion that playback uses, and one differing pixel
        // value rejects the stretch.
        if (ReferenceScreen::ToScreen(replayed, finger.screenSize) != sample.pixels) {
            return false;
        }
    }
    return true;
}

}  // namespace app
