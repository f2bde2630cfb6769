// Emission, simulation and the stop report of a particle effect; see particle_effect.h.
#include "engine/effects/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/particle_stop_listener.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

constexpr float GRAVITY = 9.81f;
// Frame times are summed in float steps: a lifetime or a cycle this close to its end counts as
// over, so that N frames of 1/N second end a one-second lifetime on the N-th frame.
constexpr float TIME_EPSILON = 1e-5f;
// A looping cycle shorter than this would make one long frame run thousands of cycles.
constexpr float MIN_LOOP_DURATION = 0.01f;
// Bounds the work of one very long frame (a stall) on a short looping effect.
constexpr int MAX_CYCLES_PER_STEP = 64;

bool warnedNoSystem = false;

// Uniform over the unit sphere's surface.
Vec3 RandomDirection(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float azimuth = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(azimuth), ring * std::sin(azimuth), z};
}

// Calls `each(ParticleEffect&)` for the effects of `node` and its subtree, parents first. A
// callback may destroy nodes: the walk stops below a node that has gone.
template <class Each>
void ForEachEffectIn(SceneNode& node, const Each& each) {
    const Ref<SceneNode> alive(node);
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        if (auto* effect = dynamic_cast<ParticleEffect*>(&node.ComponentAt(i))) {
            each(*effect);
            if (!alive) {
                return;
            }
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        ForEachEffectIn(node.Child(i), each);
        if (!alive) {
            return;
        }
    }
}

Vec4 Mix(Vec4 from, Vec4 to, float t) {
    return from + (to - from) * t;
}

}  // namespace

ParticleEffect::~ParticleEffect() {
    if (_run.system != nullptr) {
        _run.system->Unregister(*this);
    }
}

// --- lifecycle ---

void ParticleEffect::Awake() {
    CheckSettings();
    // Allocated here so that the first Play of a pooled effect allocates nothing.
    _run.particles.Allocate(static_cast<size_t>(_settings.maxParticles));
}

void ParticleEffect::OnEnable() {
    if (EffectsSystem* system = EffectsSystem::Current()) {
        system->Register(*this);
    } else if (!warnedNoSystem) {
        warnedNoSystem = true;
        Log::Warning(Describe() + ": no effects system is current; particle effects do not move");
    }
    if (_settings.playOnAwake) {
        PlaySelf();
    }
}

void ParticleEffect::OnDisable() {
    if (_run.system != nullptr) {
        _run.system->Unregister(*this);
    }
    _run.particles.Clear();
    _run.awaitingStop = false;
    _run.playing = false;
    _run.emitting = false;
}

// --- control ---

void ParticleEffect::Play(bool withChildren) {
    if (withChildren) {
        ForEachEffectIn(Node(), [](ParticleEffect& effect) { effect.PlaySelf(); });
    } else {
        PlaySelf();
    }
}

void ParticleEffect::Stop(bool withChildren, StopBehavior behavior) {
    if (withChildren) {
        ForEachEffectIn(Node(), [behavior](ParticleEffect& effect) { effect.StopSelf(behavior); });
    } else {
        StopSelf(behavior);
    }
}

void ParticleEffect::Clear(bool withChildren) {
    if (withChildren) {
        ForEachEffectIn(Node(), [](ParticleEffect& effect) { effect._run.particles.Clear(); });
    } else {
        _run.particles.Clear();
    }
}

bool ParticleEffect::IsAlive(bool withChildren) const {
    if (!withChildren) {
        return _run.emitting || _run.particles.Count() > 0;
    }
    bool alive = false;
    ForEachEffectIn(Node(), [&alive](ParticleEffect& effect) {
        alive = alive || effect._run.emitting || effect._run.particles.Count() > 0;
    });
    return alive;
}

void ParticleEffect::PlaySelf() {
    if (_run.playing || !IsActiveAndEnabled() || GetScene() == nullptr) {
        return;
    }
    CheckSettings();
    if (_run.particles.Capacity() != static_cast<size_t>(_settings.maxParticles)) {
        _run.particles.Allocate(static_cast<size_t>(_settings.maxParticles));
    }
    _run.random.Seed(_settings.seed != 0 ? _settings.seed : Random::Shared().NextUInt());
    _run.awaitingStop = true;
    _run.playing = true;
    _run.emitting = true;
    _run.delayLeft = _settings.startDelay;
    _run.cycleTime = 0.0f;
    _run.rateCarry = 0.0f;
}

void ParticleEffect::StopSelf(StopBehavior behavior) {
    if (!_run.awaitingStop) {
        return;
    }
    _run.playing = false;
    _run.emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) {
        _run.particles.Clear();
    }
    if (_run.particles.Count() == 0) {
        Finish();
    }
}

void ParticleEffect::Finish() {
    _run.awaitingStop = false;
    _run.playing = false;
    _run.emitting = false;
    const Ref<ParticleEffect> self(this);
    SceneNode& node = Node();
    const Ref<SceneNode> nodeAlive(node);
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        if (auto* listener = dynamic_cast<ParticleStopListener*>(&component)) {
            listener->OnParticleSystemStopped(*this);
            // The listener may have destroyed this effect, its node, or played it again.
            if (!self || !nodeAlive) {
                return;
            }
        }
    }
    if (_run.awaitingStop || node.IsBeingDestroyed()) {
        return;
    }
    switch (_settings.stopAction) {
        case ParticleStopAction::Disable:
            node.SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            if (Scene* scene = GetScene()) {
                scene->Destroy(node);
            }
            break;
        case ParticleStopAction::None:
        case ParticleStopAction::Callback:
            break;
    }
}

// --- simulation ---

void ParticleEffect::Advance(float deltaTime) {
    if (!_run.awaitingStop) {
        return;
    }
    const float step = deltaTime > 0.0f ? deltaTime : 0.0f;  // NaN and negative steps count as 0
    _stepGravity = Gravity();
    Simulate(step);
    if (_run.emitting) {
        float left = step;
        if (_run.delayLeft > 0.0f) {
            const float waited = std::min(left, _run.delayLeft);
            _run.delayLeft -= waited;
            left -= waited;
            if (_run.delayLeft <= TIME_EPSILON) {
                _run.delayLeft = 0.0f;
            }
        }
        if (_run.delayLeft == 0.0f) {
            Emit(left);
        }
    }
    if (!_run.emitting && _run.particles.Count() == 0) {
        Finish();
    }
}

Vec3 ParticleEffect::Gravity() const {
    if (_settings.gravityModifier == 0.0f) {
        return Vec3(0.0f);
    }
    const Vec3 world(0.0f, -GRAVITY * _settings.gravityModifier, 0.0f);
    if (_settings.simulationSpace == ParticleSpace::World) {
        return world;
    }
    // Into the node's axes and units, so that the cloud still falls straight down in the world.
    Vec3 local = glm::inverse(Node().Rotation()) * world;
    const Vec3 scale = Node().LossyScale();
    for (int axis = 0; axis < 3; ++axis) {
        if (scale[axis] != 0.0f) {
            local[axis] /= scale[axis];
        }
    }
    return local;
}

void ParticleEffect::Emit(float seconds) {
    if (_settings.simulationSpace == ParticleSpace::World) {
        _emitterToSpace = Node().LocalToWorld();
        _emitterRotation = Node().Rotation();
    } else {
        _emitterToSpace = Mat4(1.0f);
        _emitterRotation = QUAT_IDENTITY;
    }
    // `left` seconds of emission remain before the end of the step: a particle emitted at cycle
    // time t is (left - (t - from)) seconds old when the step ends.
    float left = seconds;
    for (int cycle = 0; cycle < MAX_CYCLES_PER_STEP; ++cycle) {
        const bool looping = _settings.looping;
        const float duration = looping ? std::max(_settings.duration, MIN_LOOP_DURATION)
                                       : std::max(_settings.duration, 0.0f);
        const float from = _run.cycleTime;
        const float cycleLeft = std::max(duration - from, 0.0f);
        const bool endsCycle = left >= cycleLeft - TIME_EPSILON;
        const float span = endsCycle ? cycleLeft : left;
        const float to = from + span;

        for (const ParticleBurst& burst : _settings.bursts) {
            // Half-open [from, to), except that a one-shot's last step includes its end.
            const bool inside =
                burst.time >= from &&
                (burst.time < to || (endsCycle && !looping && burst.time <= duration));
            if (inside) {
                const float age = std::max(left - (burst.time - from), 0.0f);
                for (int i = 0; i < burst.count && !_run.particles.Full(); ++i) {
                    Spawn(age);
                }
            }
        }
        // Settings may change while the effect plays: the rate is bounded here too.
        const float rate =
            std::min(_settings.emissionRate, ParticleEffectSettings::MAX_EMISSION_RATE);
        if (rate > 0.0f && span > 0.0f) {
            const float owedBefore = _run.rateCarry;
            const double owed = static_cast<double>(owedBefore) + static_cast<double>(rate) * span;
            const double whole = std::floor(owed);
            _run.rateCarry = static_cast<float>(owed - whole);
            // No more than the arrays can hold: the rest would be dropped anyway. Bounded before
            // the conversion, which a count past int64_t's range would make undefined.
            const auto count = static_cast<int64_t>(
                std::min(whole, static_cast<double>(ParticleEffectSettings::MAX_PARTICLES)));
            // Each particle is born when the running total crosses a whole number.
            for (int64_t i = 0; i < count && !_run.particles.Full(); ++i) {
                const float bornAfter = (static_cast<float>(i + 1) - owedBefore) / rate;
                Spawn(std::clamp(left - bornAfter, 0.0f, left));
            }
        }

        _run.cycleTime = to;
        left -= span;
        if (!endsCycle) {
            break;
        }
        if (!looping) {
            _run.emitting = false;
            break;
        }
        _run.cycleTime = 0.0f;
        if (left <= TIME_EPSILON) {
            break;
        }
    }
}

void ParticleEffect::Spawn(float age) {
    Random& random = _run.random;
    // Every draw is made even for a particle that is dropped, so that a seed always gives the
    // same sequence.
    const float lifetime = random.Range(_settings.startLifetimeMin, _settings.startLifetimeMax);
    const float speed = random.Range(_settings.startSpeedMin, _settings.startSpeedMax);
    const float size = random.Range(_settings.startSizeMin, _settings.startSizeMax);

    Vec3 position(0.0f);
    Vec3 direction = VEC3_FORWARD;
    switch (_settings.shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Sphere: {
            direction = RandomDirection(random);
            // The cube root spreads points evenly through the ball's volume.
            position = direction * (_settings.shapeRadius * std::cbrt(random.Value()));
            break;
        }
        case ParticleShape::Cone: {
            const Vec2 disc = random.InsideUnitCircle();
            position = Vec3(disc * _settings.shapeRadius, 0.0f);
            // Particles from the rim lean out by the full angle, those from the centre fly along
            // +z: the cloud widens like the cone.
            const float reach = glm::length(disc);
            if (reach > 0.0f) {
                const float tilt = glm::radians(_settings.coneAngle) * reach;
                const Vec2 outward = disc / reach;
                direction = Vec3(outward * std::sin(tilt), std::cos(tilt));
            }
            break;
        }
    }
    if (lifetime <= age + TIME_EPSILON || _run.particles.Full()) {
        return;  // it would already be gone at the end of this step
    }

    Vec3 velocity = _emitterRotation * direction * speed;
    position = Vec3(_emitterToSpace * Vec4(position, 1.0f));
    // Born `age` seconds before the end of the step: move it as if it had been there since.
    position += velocity * age + 0.5f * _stepGravity * (age * age);
    velocity += _stepGravity * age;

    ParticleBuffer& particles = _run.particles;
    const size_t index = particles.Add();
    particles._positions[index] = position;
    particles._velocities[index] = velocity;
    particles._startSizes[index] = size;
    particles._remaining[index] = lifetime - age;
    particles._lifetimes[index] = lifetime;
    ApplyLifetimeCurves(index);
}

void ParticleEffect::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f) {
        return;
    }
    ParticleBuffer& particles = _run.particles;
    // Constant acceleration over the step: exact, whatever the frame rate.
    const Vec3 drop = 0.5f * _stepGravity * (deltaTime * deltaTime);
    const Vec3 gain = _stepGravity * deltaTime;
    size_t i = 0;
    while (i < particles._count) {
        float& remaining = particles._remaining[i];
        remaining -= deltaTime;
        if (remaining <= TIME_EPSILON) {
            particles.RemoveAt(i);
            continue;
        }
        particles._positions[i] += particles._velocities[i] * deltaTime + drop;
        particles._velocities[i] += gain;
        ApplyLifetimeCurves(i);
        ++i;
    }
}

void ParticleEffect::ApplyLifetimeCurves(size_t index) {
    ParticleBuffer& particles = _run.particles;
    const float lifetime = particles._lifetimes[index];
    const float lived = lifetime > 0.0f
                            ? std::clamp(1.0f - particles._remaining[index] / lifetime, 0.0f, 1.0f)
                            : 1.0f;
    particles._colors[index] = _settings.startColor * Mix(_settings.colorOverLifetimeStart,
                                                          _settings.colorOverLifetimeEnd, lived);
    particles._sizes[index] =
        particles._startSizes[index] *
        (_settings.sizeOverLifetimeStart +
         (_settings.sizeOverLifetimeEnd - _settings.sizeOverLifetimeStart) * lived);
}

// --- settings ---

std::string ParticleEffect::Describe() const {
    return "ParticleEffect on node '" + Node().Name() + "'";
}

void ParticleEffect::CheckSettings() {
    ParticleEffectSettings& s = _settings;
    const auto warn = [this](const std::string& what) { Log::Warning(Describe() + ": " + what); };
    const auto atLeast = [&warn](float& value, float low, const char* name) {
        if (!(value >= low)) {  // NaN too
            warn(std::string(name) + " " + std::to_string(value) + " is below " +
                 std::to_string(low) + "; " + std::to_string(low) + " is used");
            value = low;
        }
    };
    const auto atMost = [&warn](float& value, float high, const char* name) {
        if (value > high) {
            warn(std::string(name) + " " + std::to_string(value) + " is above " +
                 std::to_string(high) + "; " + std::to_string(high) + " is used");
            value = high;
        }
    };
    const auto ordered = [&warn](float& low, float& high, const char* name) {
        if (low > high) {
            warn(std::string(name) + "Min " + std::to_string(low) + " is above " + name + "Max " +
                 std::to_string(high) + "; they are swapped");
            std::swap(low, high);
        }
    };
    atLeast(s.duration, s.looping ? MIN_LOOP_DURATION : 0.0f, "duration");
    atLeast(s.startDelay, 0.0f, "startDelay");
    atLeast(s.emissionRate, 0.0f, "emissionRate");
    atMost(s.emissionRate, ParticleEffectSettings::MAX_EMISSION_RATE, "emissionRate");
    for (ParticleBurst& burst : s.bursts) {
        atLeast(burst.time, 0.0f, "a burst's time");
        if (burst.count < 0 || burst.count > ParticleEffectSettings::MAX_BURST_COUNT) {
            const int used = std::clamp(burst.count, 0, ParticleEffectSettings::MAX_BURST_COUNT);
            warn("a burst's count " + std::to_string(burst.count) + " is outside [0, " +
                 std::to_string(ParticleEffectSettings::MAX_BURST_COUNT) + "]; " +
                 std::to_string(used) + " is used");
            burst.count = used;
        }
    }
    if (s.maxParticles < 0 || s.maxParticles > ParticleEffectSettings::MAX_PARTICLES) {
        const int used = std::clamp(s.maxParticles, 0, ParticleEffectSettings::MAX_PARTICLES);
        warn("maxParticles " + std::to_string(s.maxParticles) + " is outside [0, " +
             std::to_string(ParticleEffectSettings::MAX_PARTICLES) + "]; " + std::to_string(used) +
             " is used");
        s.maxParticles = used;
    }
    atLeast(s.startLifetimeMin, 0.0f, "startLifetimeMin");
    atLeast(s.startLifetimeMax, 0.0f, "startLifetimeMax");
    ordered(s.startLifetimeMin, s.startLifetimeMax, "startLifetime");
    ordered(s.startSpeedMin, s.startSpeedMax, "startSpeed");
    atLeast(s.startSizeMin, 0.0f, "startSizeMin");
    atLeast(s.startSizeMax, 0.0f, "startSizeMax");
    ordered(s.startSizeMin, s.startSizeMax, "startSize");
    atLeast(s.shapeRadius, 0.0f, "shapeRadius");
    atLeast(s.coneAngle, 0.0f, "coneAngle");
    if (s.coneAngle > 180.0f) {
        warn("coneAngle " + std::to_string(s.coneAngle) + " is above 180; 180 is used");
        s.coneAngle = 180.0f;
    }
}

}  // namespace engine
