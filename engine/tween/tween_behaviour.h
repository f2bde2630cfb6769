// What one kind of tween does: read its start values when it starts, apply its value at a point
// of a loop, and keep its own state right when a loop begins, the tween restarts or it dies. The
// TweenSystem keeps everything the kinds share (delay, loops, easing, callbacks, control) and
// calls the tween's behaviour once per step, through TweenBehaviour::Of(kind).
//
// Behaviours hold no state of their own: a tween's state lives in its TweenRecord and
// TweenExtras, which the system hands over in a TweenContext. Internal to engine/tween.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_record.h"

namespace engine {

class Tween;
class TweenSystem;

// The tween a behaviour works on.
struct TweenContext {
    TweenSystem& system;
    uint32_t index;
    TweenRecord& record;
    TweenExtras& extras;
};

// Where in its loop a tween is being applied.
struct TweenProgress {
    float eased = 0.0f;  // eased progress through the loop; 0..1 except for overshooting eases
    float loops = 0.0f;  // incremental loops: whole loops before this one (start and end move on)
    bool backward = false;  // a yoyo loop playing back
    bool silent = false;    // a rewind: values are applied, no callback runs
};

class TweenBehaviour {
public:
    static constexpr size_t KIND_COUNT = static_cast<size_t>(TweenKind::Callback) + 1;

    static const TweenBehaviour& Of(TweenKind kind) {
        return *BEHAVIOURS[static_cast<size_t>(kind)];
    }

    TweenBehaviour() = default;
    TweenBehaviour(const TweenBehaviour&) = delete;
    TweenBehaviour& operator=(const TweenBehaviour&) = delete;
    virtual ~TweenBehaviour() = default;

    // Reads the start values and sets `measure` to what a speed-based tween covers (world units
    // or degrees). False once the tween has died or lost its target.
    virtual bool Begin(const TweenContext& tween, float& measure) const = 0;
    // Writes the value at `progress`. False once the tween has died or lost its target.
    virtual bool Apply(const TweenContext& tween, const TweenProgress& progress) const = 0;
    // A new loop begins; `rewinding` when going back or moving silently.
    virtual void StartLoop(const TweenContext& /*tween*/, bool /*rewinding*/) const {}
    // Restart: back to the beginning, before anything of the first loop was reported.
    virtual void Reset(TweenExtras& /*extras*/) const {}
    // The tween is dying: whatever it drives dies with it, without callbacks.
    virtual void Kill(const TweenContext& /*tween*/) const {}

    // The ease a tween of this kind takes when the game sets none.
    virtual Ease DefaultEase(Ease systemDefault) const { return systemDefault; }
    // Whether SetSpeedBased turns the duration into a speed for this kind.
    virtual bool SpeedBased() const { return true; }

protected:
    // The node a node tween writes, or null once it has been destroyed (the tween is then lost:
    // killed on its own, skipped inside a sequence).
    static SceneNode* Target(const TweenContext& tween) {
        auto* node = static_cast<SceneNode*>(Object::Resolve(tween.record.target));
        if (node == nullptr) {
            LoseTarget(tween);
        }
        return node;
    }
    static void LoseTarget(const TweenContext& tween);
    // Runs a callback of the tween as its owner's work. False once the tween has died (also when
    // its owner turns out to be gone, in which case nothing runs).
    static bool Notify(const TweenContext& tween, const std::function<void()>& callback);
    static bool Notify(const TweenContext& tween, const std::function<void(int)>& callback,
                       int argument);

    // The system's storage and timeline, for kinds that drive other tweens.
    static TweenContext ContextOf(TweenSystem& system, uint32_t index);
    static TweenRecord* Find(TweenSystem& system, const Tween& tween);
    static bool Goto(TweenSystem& system, uint32_t index, double time, bool silent);
    static void KillSilently(TweenSystem& system, uint32_t index);
    // The tween leaves the system's top level: a sequence drives it from now on.
    static void LeaveTopLevel(TweenSystem& system);

private:
    static const std::array<const TweenBehaviour*, KIND_COUNT> BEHAVIOURS;
};

}  // namespace engine
