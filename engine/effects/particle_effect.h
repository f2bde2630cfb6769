// A particle effect on a scene node, simulated on the CPU: it emits particles from the node for
// its duration (bursts and a steady rate), moves them with their speed and gravity, fades their
// colour and size over their life and drops them when their lifetime is over. The renderer reads
// Particles() each frame; the arrays never move once allocated.
//
// Life of a play: Play starts emission (after the start delay). A non-looping effect stops
// emitting by itself after `duration`; a looping one emits until Stop. Once emission is over and
// the last particle has gone, the effect "has stopped": every active and enabled
// ParticleStopListener on its own node is told, exactly once per play, and then its stopAction
// runs (Disable deactivates the node, Destroy destroys it at the end of the frame). Calling Play
// again while particles of an earlier play are still alive continues that play (one notice).
//
// Registration: the effect joins EffectsSystem::Current() when it becomes active and enabled,
// and plays then when playOnAwake is set. When it stops being active and enabled it leaves the
// system and drops its particles without telling anyone (whoever deactivated it knows). Play on
// an effect that is not active and enabled does nothing.
//
// Copies (instantiate, duplicate) get the same settings, no particles and no registration.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/random.h"
#include "engine/effects/particle_buffer.h"
#include "engine/effects/particle_effect_settings.h"
#include "engine/scene/component.h"

namespace engine {

class EffectsSystem;

enum class StopBehavior : uint8_t {
    StopEmitting,          // live particles finish their lives
    StopEmittingAndClear,  // live particles vanish at once
};

class ParticleEffect : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "ParticleEffect";

    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect&) = default;
    ~ParticleEffect() override;

    template <class V>
    void VisitFields(V& v) {
        _settings.VisitFields(v);
    }

    // Settings are read every frame; see particle_effect_settings.h for what is taken when.
    ParticleEffectSettings& Settings() { return _settings; }
    const ParticleEffectSettings& Settings() const { return _settings; }

    // Starts this effect (and with `withChildren` the ParticleEffects of every descendant) from
    // the beginning of its emission. An effect that is already playing carries on.
    void Play(bool withChildren = true);
    // Ends emission. With StopEmittingAndClear, or when no particle is alive, the effect has
    // stopped at once and its listeners are told before this returns.
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Drops the live particles; a play whose emission is over then stops at the next Update.
    void Clear(bool withChildren = true);
    // Allocates the particle storage now (it is otherwise allocated when the effect wakes), so
    // that an effect kept hidden until something happens allocates nothing when first shown.
    void ReserveParticles(bool withChildren = true);

    // From Play until the effect has stopped by itself or Stop was called.
    bool IsPlaying() const { return _run.playing; }
    // From Play until emission ends (by itself or by Stop); during the start delay too.
    bool IsEmitting() const { return _run.emitting; }
    // Emitting, or particles of the current play still alive (for this effect or, with
    // `withChildren`, any effect below it).
    bool IsAlive(bool withChildren = true) const;
    size_t ParticleCount() const { return _run.particles.Count(); }
    const ParticleBuffer& Particles() const { return _run.particles; }
    ParticleSpace Space() const { return _settings.simulationSpace; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EffectsSystem;

    // The state of a play. A copy starts afresh: no particles, in no system.
    struct RunState {
        RunState() = default;
        RunState(const RunState&) {}
        RunState& operator=(const RunState&) = delete;

        ParticleBuffer particles;
        Random random{1};
        EffectsSystem* system = nullptr;
        size_t systemIndex = 0;
        // A play is under way whose stop has not been reported yet.
        bool awaitingStop = false;
        bool playing = false;
        bool emitting = false;
        float delayLeft = 0.0f;
        float cycleTime = 0.0f;  // seconds into the current emission cycle
        float rateCarry = 0.0f;  // fraction of a particle owed by the rate
    };

    // One frame of simulation (called by the system).
    void Advance(float deltaTime);
    void PlaySelf();
    void ReserveSelf();
    void StopSelf(StopBehavior behavior);
    // Emits over the last `seconds` of the step (the part after the start delay).
    void Emit(float seconds);
    // A new particle emitted `age` seconds before the end of this step.
    void Spawn(float age);
    void Simulate(float deltaTime);
    void ApplyLifetimeCurves(size_t index);
    Vec3 Gravity() const;
    // Reports the stop to the node's listeners and runs the stop action.
    void Finish();
    // Brings bad settings back into range, naming the node and the field in the log.
    void CheckSettings();
    std::string Describe() const;

    ParticleEffectSettings _settings;
    RunState _run;
    // The emitter's transform and the gravity of the step being advanced.
    Mat4 _emitterToSpace{1.0f};
    Quat _emitterRotation = QUAT_IDENTITY;
    Vec3 _stepGravity{0.0f};
};

}  // namespace engine
