// The authored settings of a particle effect: when and how many particles are emitted, how they
// start, and how they change over their life. Seconds, world units and particles per second
// throughout; colours are linear RGBA in [0, 1]. A ParticleEffect reads these every frame, so a
// change made while it plays takes effect from the next Update (the particle capacity, the seed
// and the start delay are taken when it plays).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/data/field_traits.h"
#include "engine/math/types.h"

namespace engine {

// Where particles start and which way they fly, in the effect node's own axes (+z forward).
enum class ParticleShape : uint8_t {
    Point,   // from the node's origin, straight along +z
    Sphere,  // from anywhere inside a ball of `shapeRadius`, away from its centre
    Cone,    // from a disc of `shapeRadius` across +z, spread up to `coneAngle` from +z
};

// Where live particles are kept. World: once emitted they no longer follow the node. Local:
// positions and velocities are in the node's space, so the whole cloud moves with it (the
// renderer applies the node's LocalToWorld).
enum class ParticleSpace : uint8_t { Local, World };

// What happens once the effect has stopped (emission over and its last particle gone), after the
// node's ParticleStopListeners were told. Callback only tells the listeners (they are told in
// every case); it is kept as a name of its own for authored data.
enum class ParticleStopAction : uint8_t { None, Disable, Destroy, Callback };

template <>
struct EnumNames<ParticleShape> {
    static constexpr std::array<std::string_view, 3> NAMES{"Point", "Sphere", "Cone"};
};

template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::array<std::string_view, 2> NAMES{"Local", "World"};
};

template <>
struct EnumNames<ParticleStopAction> {
    static constexpr std::array<std::string_view, 4> NAMES{"None", "Disable", "Destroy",
                                                           "Callback"};
};

// `count` particles at once, `time` seconds into each emission cycle (a burst at 0 fires on the
// first Update after Play).
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;

    template <class V>
    void VisitFields(V& v) {
        v("time", time);
        v("count", count);
    }
};

struct ParticleEffectSettings {
    // The largest values taken: bad data beyond them is brought back to them (with a warning
    // naming the field), so that no count grows too large to hold, to convert or to work through.
    static constexpr int MAX_PARTICLES = 100000;
    static constexpr float MAX_EMISSION_RATE = 100000.0f;  // particles per second
    static constexpr int MAX_BURST_COUNT = MAX_PARTICLES;

    // Length of one emission cycle; a looping effect starts the next cycle at once.
    float duration = 5.0f;
    bool looping = true;
    // Plays each time the component becomes active and enabled (pooled effects replay on reuse).
    bool playOnAwake = true;
    // Seconds between Play and the start of emission.
    float startDelay = 0.0f;
    // Particles per second, in [0, MAX_EMISSION_RATE]; a rate set above it while the effect plays
    // emits at MAX_EMISSION_RATE.
    float emissionRate = 10.0f;
    // Each burst's count is in [0, MAX_BURST_COUNT].
    std::vector<ParticleBurst> bursts;
    // Capacity of the particle arrays, in [0, MAX_PARTICLES], allocated when the effect wakes or
    // plays; further particles are dropped while the arrays are full.
    int maxParticles = 1000;

    // Each particle draws its own value between min and max (both included).
    float startLifetimeMin = 5.0f;
    float startLifetimeMax = 5.0f;
    float startSpeedMin = 5.0f;
    float startSpeedMax = 5.0f;
    float startSizeMin = 1.0f;
    float startSizeMax = 1.0f;
    Vec4 startColor{1.0f};

    // Multiplied into the start colour and size, linearly from birth to death.
    Vec4 colorOverLifetimeStart{1.0f};
    Vec4 colorOverLifetimeEnd{1.0f};
    float sizeOverLifetimeStart = 1.0f;
    float sizeOverLifetimeEnd = 1.0f;

    // Scales the world's gravity (9.81 units/s^2 down -y); 0 leaves particles flying straight.
    float gravityModifier = 0.0f;

    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float coneAngle = 25.0f;  // degrees from +z
    ParticleSpace simulationSpace = ParticleSpace::Local;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // 0: a fresh seed from the shared generator on every Play. Any other value: every Play
    // replays the same sequence of random draws (tests, effects that must look identical).
    uint32_t seed = 0;

    template <class V>
    void VisitFields(V& v) {
        v("duration", duration);
        v("looping", looping);
        v("playOnAwake", playOnAwake);
        v("startDelay", startDelay);
        v("emissionRate", emissionRate);
        v("bursts", bursts);
        v("maxParticles", maxParticles);
        v("startLifetimeMin", startLifetimeMin);
        v("startLifetimeMax", startLifetimeMax);
        v("startSpeedMin", startSpeedMin);
        v("startSpeedMax", startSpeedMax);
        v("startSizeMin", startSizeMin);
        v("startSizeMax", startSizeMax);
        v("startColor", startColor);
        v("colorOverLifetimeStart", colorOverLifetimeStart);
        v("colorOverLifetimeEnd", colorOverLifetimeEnd);
        v("sizeOverLifetimeStart", sizeOverLifetimeStart);
        v("sizeOverLifetimeEnd", sizeOverLifetimeEnd);
        v("gravityModifier", gravityModifier);
        v("shape", shape);
        v("shapeRadius", shapeRadius);
        v("coneAngle", coneAngle);
        v("simulationSpace", simulationSpace);
        v("stopAction", stopAction);
        v("seed", seed);
    }
};

}  // namespace engine
