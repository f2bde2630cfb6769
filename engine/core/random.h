// The engine's random numbers: one small seedable generator shared by the whole process, plus
// separate instances for code (and tests) that want their own sequence. The generator is
// xoshiro128** (Blackman and Vigna) with its 128-bit state filled from a 32-bit seed by splitmix64.
#pragma once

#include <array>
#include <cstdint>

#include "engine/math/types.h"

namespace engine {
namespace detail {

// 2^24: every integer up to it is exact in a float, so k / 2^24 is exact for k in [0, 2^24].
inline constexpr uint32_t UNIT_STEPS = 1u << 24;

// Maps a draw k in [0, UNIT_STEPS] onto [0, 1]: 0 gives exactly 0 and UNIT_STEPS exactly 1.
constexpr float UnitFromDraw(uint32_t k) {
    return static_cast<float>(k) / static_cast<float>(UNIT_STEPS);
}

// A uniform integer in [0, bound) from a source of uniform 32-bit words. Plain `word % bound`
// favours small results whenever bound does not divide 2^32, so words below 2^32 mod bound are
// thrown away and drawn again. A bound of 0 stands for the whole 32-bit range.
template <class NextWord>
uint32_t UniformBelow(uint32_t bound, NextWord&& nextWord) {
    if (bound == 0) {
        return nextWord();
    }
    const uint32_t threshold = (0u - bound) % bound;  // 2^32 mod bound
    for (;;) {
        const uint32_t word = nextWord();
        if (word >= threshold) {
            return word % bound;
        }
    }
}

// min + (max - min) * unit for unit in [0, 1], kept between the two ends (in either order) even
// where float rounding would step past one. unit 0 gives exactly min and unit 1 exactly max.
float ScaleUnit(float min, float max, float unit);

// One step of splitmix64: advances `state` and returns the next well-mixed 64-bit word.
uint64_t SplitMix64(uint64_t& state);

}  // namespace detail

class Random {
public:
    explicit Random(uint32_t seed) { Seed(seed); }

    // The process-wide generator, seeded from std::random_device on first use. Main thread only:
    // it has no locking.
    static Random& Shared();

    // Restarts the sequence; the same seed always gives the same draws.
    void Seed(uint32_t seed);

    // The next raw 32-bit word.
    uint32_t NextUInt();
    // Uniform in [0, 1], both ends included (steps of 2^-24).
    float Value();
    // Uniform between min and max, both ends included and never beyond either.
    float Range(float min, float max);
    // Uniform in [min, max), max excluded; min when max <= min.
    int Range(int min, int max);
    // A uniform point of the unit disc (edge included).
    Vec2 InsideUnitCircle();

private:
    std::array<uint32_t, 4> _state{};
};

}  // namespace engine
