/*
 * Moves each touch from a time-ordered waiting queue to the list of running fingers and then out,
 * sending pointer calls to the input on the way. Tick drives it: Advance moves or lifts the
 * running touches first, then the touches now due are aimed if needed and handed to Start.
 * Positions stay in reference pixels inside the touches and are converted to screen pixels only
 * for the input. FreeFinger relies on both the running list and the list of fingers lifted in the
 * same tick.
 */
#include "app/touch_player.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "app/finger_path.h"
#include "app/reference_screen.h"
#include "app/screen_locator.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"

namespace app {
namespace {

bool IsAimed(TouchKind kind) {
    return kind == TouchKind::TapObject || kind == TouchKind::TapButton;
}

const char* KindName(TouchKind kind) {
    return kind == TouchKind::TapObject ? "tapObject" : "tapButton";
}

}  // namespace

void TouchPlayer::Add(TouchEvent touch) {
    // upper_bound gives the place after all touches with an equal time, so touches added with the
    // same time start in the order they were added.
    const auto after =
        std::upper_bound(_pending.begin(), _pending.end(), touch.at,
                         [](double at, const TouchEvent& pending) { return at < pending.at; });
    _pending.insert(after, std::move(touch));
}

void TouchPlayer::Add(const std::vector<TouchEvent>& touches) {
    for (const TouchEvent& touch : touches) {
        Add(touch);
    }
}

std::string TouchPlayer::CheckTargets(const engine::Scene& scene) const {
    for (const TouchEvent& touch : _pending) {
        if (!IsAimed(touch.kind)) {
            continue;
        }
        const std::string fault = ScreenLocator::Check(scene, touch.kind, touch.target);
        if (!fault.empty()) {
            return Where(touch) + "/" + KindName(touch.kind) + ": " + fault;
        }
    }
    return {};
}

void TouchPlayer::Tick(engine::Input& input, const engine::Scene& scene, double clock,
                       engine::Vec2 screenSize, std::ostream& err) {
    _liftedThisTick.clear();
    // Running touches go first so that the fingers lifted here are already listed when FreeFinger
    // picks ids for new touches, and so that a touch started below is not advanced in the tick it
    // goes down.
    Advance(input, clock, screenSize);
    // The tolerance keeps a touch whose time equals the clock except for rounding from slipping to
    // the next tick.
    while (!_pending.empty() && _pending.front().at <= clock + FingerPath::TIME_TOLERANCE) {
        TouchEvent touch = std::move(_pending.front());
        _pending.pop_front();
        // The touch has already left the queue, so one that cannot be aimed is dropped and not
        // tried again.
        if (!IsAimed(touch.kind) || Aim(touch, scene, screenSize, clock, err)) {
            Start(std::move(touch), input, clock, screenSize);
        }
    }
}

void TouchPlayer::Advance(engine::Input& input, double clock, engine::Vec2 screenSize) {
    for (auto it = _running.begin(); it != _running.end();) {
        const double elapsed = clock - it->started;
        if (elapsed >= it->touch.seconds - FingerPath::TIME_TOLERANCE) {
            // The last position is the touch's exact end, not the path at the elapsed time, which
            // may have run past it.
            Finish(*it, input, ReferenceScreen::ToScreen(it->touch.to, screenSize));
            _liftedThisTick.push_back(it->fingerId);
            it = _running.erase(it);
            continue;
        }
        const engine::Vec2 point =
            ReferenceScreen::ToScreen(FingerPath::PositionAt(it->touch, elapsed), screenSize);
        // A resting finger sends no moves. The comparison is in screen pixels, the same values the
        // input was given.
        if (point != it->last) {
            input.PointerMove(it->fingerId, point);
            it->last = point;
        }
        ++it;
    }
}

bool TouchPlayer::Aim(TouchEvent& touch, const engine::Scene& scene, engine::Vec2 screenSize,
                      double clock, std::ostream& err) const {
    std::string why;
    const std::optional<engine::Vec2> point =
        ScreenLocator::Locate(scene, touch.kind, touch.target, screenSize, why);
    if (!point) {
        char when[32];
        std::snprintf(when, sizeof when, "%.3f", clock);
        err << "carfactory: " << Where(touch) << "/" << KindName(touch.kind) << ": '"
            << touch.target << "' cannot be tapped at t=" << when << ": " << why
            << "; the tap is skipped\n";
        return false;
    }
    // The point is stored in reference pixels, like one read from a file, so Start and Finish need
    // no special case for aimed touches.
    touch.from = touch.to = ReferenceScreen::FromScreen(*point, screenSize);
    return true;
}

void TouchPlayer::Start(TouchEvent touch, engine::Input& input, double clock,
                        engine::Vec2 screenSize) {
    // The start is the clock of this tick and not touch.at, so a touch that goes down late still
    // lasts its full time.
    Running running{std::move(touch), FreeFinger(), clock, {}};
    running.last = ReferenceScreen::ToScreen(running.touch.from, screenSize);
    input.PointerDown(running.fingerId, running.last);
    // A touch of no length is finished at once and never enters the running list. Its finger still
    // has to be marked as lifted.
    if (running.touch.seconds <= FingerPath::TIME_TOLERANCE) {
        Finish(running, input, ReferenceScreen::ToScreen(running.touch.to, screenSize));
        _liftedThisTick.push_back(running.fingerId);
        return;
    }
    _running.push_back(std::move(running));
}

void TouchPlayer::Finish(const Running& running, engine::Input& input, engine::Vec2 point) {
    // The input gets a move to the end point before the release, which also covers a cancel, since
    // PointerCancel takes no position.
    if (point != running.last) {
        input.PointerMove(running.fingerId, point);
    }
    if (running.touch.canceled) {
        input.PointerCancel(running.fingerId);
    } else {
        input.PointerUp(running.fingerId, point);
    }
}

int TouchPlayer::FreeFinger() const {
    // With 100 still running and 101 lifted in this tick, the next touch gets 102. In the
    // following tick 101 can be used again.
    const auto taken = [this](int id) {
        return std::any_of(_running.begin(), _running.end(),
                           [id](const Running& r) { return r.fingerId == id; }) ||
               std::find(_liftedThisTick.begin(), _liftedThisTick.end(), id) !=
                   _liftedThisTick.end();
    };
    int id = FIRST_FINGER_ID;
    while (taken(id)) {
        ++id;
    }
    return id;
}

std::string TouchPlayer::Where(const TouchEvent& touch) const {
    if (_label.empty()) {
        return touch.where.empty() ? "touch" : touch.where;
    }
    return _label + ": " + (touch.where.empty() ? "touch" : touch.where);
}

}  // namespace app
