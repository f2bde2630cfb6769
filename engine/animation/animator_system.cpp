// The frame step that advances animators, writes their poses and fires their clip events.
#include "engine/animation/animator_system.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/log.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

AnimatorSystem* current = nullptr;

// Frame times add up in float steps: an event this close ahead counts as reached, so that N
// frames of 1/N second reach an event at 1 s on the N-th frame, and once only.
constexpr double TIME_EPSILON = 1e-5;
// A frame longer than this many loops of a short clip fires the events of the last ones only.
constexpr int64_t MAX_LOOPS_PER_FRAME = 8;

}  // namespace

AnimatorSystem::AnimatorSystem(const std::filesystem::path& assetsRoot) : _library(assetsRoot) {}

AnimatorSystem::~AnimatorSystem() {
    for (Animator* animator : _animators) {
        if (animator != nullptr) {
            animator->_system = nullptr;
            animator->_systemIndex = -1;
        }
    }
    if (current == this) {
        current = nullptr;
    }
}

AnimatorSystem* AnimatorSystem::Current() {
    return current;
}

void AnimatorSystem::MakeCurrent() {
    current = this;
}

void AnimatorSystem::Register(Animator& animator) {
    if (animator._system == this) {
        return;
    }
    if (animator._system != nullptr) {
        animator._system->Unregister(animator);
    }
    animator._system = this;
    animator._systemIndex = static_cast<int>(_animators.size());
    _animators.push_back(&animator);
    ++_count;
}

void AnimatorSystem::Unregister(Animator& animator) {
    if (animator._system != this) {
        return;
    }
    const auto index = static_cast<size_t>(animator._systemIndex);
    animator._system = nullptr;
    animator._systemIndex = -1;
    --_count;
    if (_updating) {
        // The Update loop walks the list by index: leave a hole, closed at its end.
        _animators[index] = nullptr;
        _hasHoles = true;
        return;
    }
    _animators.erase(_animators.begin() + static_cast<std::ptrdiff_t>(index));
    for (size_t i = index; i < _animators.size(); ++i) {
        if (_animators[i] != nullptr) {
            _animators[i]->_systemIndex = static_cast<int>(i);
        }
    }
}

void AnimatorSystem::Update(float deltaTime) {
    if (_updating) {
        Log::Warning("AnimatorSystem::Update: called from inside an animation event; ignored");
        return;
    }
    _updating = true;
    // Animators enabled by event handlers are appended behind `count` and wait for the next
    // Update.
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i];
        if (animator == nullptr || !animator->_controller || animator->_current.state < 0) {
            continue;
        }
        const Ref<Animator> self(animator);
        Animator::Playback& playing = animator->_current;
        Animator::Playback& next = animator->_next;
        const bool fading = animator->_fading;
        // Kept alive here: a handler may swap clips or forget the controller.
        const std::shared_ptr<const AnimationClip> playingClip = playing.clip;
        const std::shared_ptr<const AnimationClip> nextClip = fading ? next.clip : nullptr;
        const double playingFrom = playing.time;
        const double nextFrom = next.time;
        const bool playingFresh = playing.fresh;
        const bool nextFresh = next.fresh;

        animator->AdvanceTimes(deltaTime);
        const double playingTo = playing.time;
        const double nextTo = next.time;
        playing.fresh = false;
        next.fresh = false;
        if (fading && animator->_fadeElapsed >= animator->_fadeDuration) {
            animator->FinishFade();
        }
        const bool posed = !_undrawn || animator->_culling == AnimatorCulling::AlwaysAnimate;
        if (posed) {
            animator->ApplyPose();
        }

        const uint32_t serial = animator->_stateSerial;
        if (playingClip &&
            !FireEvents(self, *playingClip, playingFrom, playingTo, playingFresh, serial)) {
            continue;
        }
        if (nextClip && !FireEvents(self, *nextClip, nextFrom, nextTo, nextFresh, serial)) {
            continue;
        }
        if (!animator->_fading && animator->TakeTransition() && !animator->_fading && posed) {
            animator->ApplyPose();  // an instant switch shows its first pose this frame
        }
    }
    if (_hasHoles) {
        std::erase(_animators, nullptr);
        for (size_t i = 0; i < _animators.size(); ++i) {
            _animators[i]->_systemIndex = static_cast<int>(i);
        }
        _hasHoles = false;
    }
    _updating = false;
}

bool AnimatorSystem::FireEvents(const Ref<Animator>& animator, const AnimationClip& clip,
                                double from, double to, bool includeStart, uint32_t serial) {
    const std::vector<AnimationClipEvent>& events = clip.Events();
    if (events.empty() || to < from) {
        return true;
    }
    const double length = clip.Length();
    // An event at play time t fires when from < t - epsilon <= to; a state just entered also
    // fires the events at its start time.
    const double low = includeStart ? from - 2.0 * TIME_EPSILON : from;
    auto crossed = [&](double t) { return low < t - TIME_EPSILON && t - TIME_EPSILON <= to; };
    auto fire = [&](const AnimationClipEvent& event) {
        bool handled = false;
        if (!Deliver(animator, event.operation, event.args, serial, handled)) {
            return false;
        }
        if (!handled) {
            animator->ReportUnhandled(event.operation);
        }
        return true;
    };
    if (!clip.Loop() || length <= 0.0) {
        for (const AnimationClipEvent& event : events) {
            if (event.time <= length && crossed(event.time) && !fire(event)) {
                return false;
            }
        }
        return true;
    }
    // A looping clip: the events of every loop the advance touched, loop after loop.
    auto first = static_cast<int64_t>(std::floor(std::max(low + TIME_EPSILON, 0.0) / length));
    const auto last = static_cast<int64_t>(std::floor((to + TIME_EPSILON) / length));
    first = std::max(first, last - MAX_LOOPS_PER_FRAME);
    for (int64_t loop = first; loop <= last; ++loop) {
        const double start = static_cast<double>(loop) * length;
        for (const AnimationClipEvent& event : events) {
            if (crossed(start + event.time) && !fire(event)) {
                return false;
            }
        }
    }
    return true;
}

bool AnimatorSystem::Deliver(const Ref<Animator>& animator, std::string_view operation,
                             const AnimationEventArgs& args, uint32_t serial, bool& handled) {
    SceneNode& node = animator->Node();
    const Ref<SceneNode> nodeRef(node);
    // Taken first: a handler may add or remove components while the list is walked.
    _receivers.clear();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (dynamic_cast<AnimationEventReceiver*>(&component) != nullptr) {
            _receivers.emplace_back(component);
        }
    }
    for (size_t i = 0; i < _receivers.size(); ++i) {
        Component* component = _receivers[i].Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
        if (receiver->OnAnimationEvent(operation, args)) {
            handled = true;
        }
        const Animator* still = animator.Get();
        if (!nodeRef || still == nullptr || !still->IsActiveAndEnabled() ||
            still->_stateSerial != serial) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
