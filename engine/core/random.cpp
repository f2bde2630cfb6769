// xoshiro128** and the draws built on it; see random.h.
#include "engine/core/random.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

namespace engine {
namespace detail {

float ScaleUnit(float min, float max, float unit) {
    if (unit >= 1.0f) {
        return max;  // min + (max - min) can round to just below max
    }
    const float span = max - min;
    // A span wider than a float can hold overflows; the weighted sum of the ends does not.
    const float value = std::isfinite(span) ? min + span * unit : min * (1.0f - unit) + max * unit;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace detail

Random& Random::Shared() {
    static Random shared{std::random_device{}()};
    return shared;
}

void Random::Seed(uint32_t seed) {
    uint64_t mix = seed;
    const uint64_t a = detail::SplitMix64(mix);
    const uint64_t b = detail::SplitMix64(mix);
    _state = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
              static_cast<uint32_t>(b >> 32)};
    if (_state == std::array<uint32_t, 4>{}) {
        _state[0] = 1;  // an all-zero state would only ever give zeros
    }
}

uint32_t Random::NextUInt() {
    const uint32_t result = std::rotl(_state[1] * 5u, 7) * 9u;
    const uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = std::rotl(_state[3], 11);
    return result;
}

float Random::Value() {
    // 2^24 + 1 equally likely steps so that both 0 and 1 can come up.
    const uint32_t k = detail::UniformBelow(detail::UNIT_STEPS + 1, [this] { return NextUInt(); });
    return detail::UnitFromDraw(k);
}

float Random::Range(float min, float max) {
    return detail::ScaleUnit(min, max, Value());
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // The width fits in 32 bits even for the whole int range.
    const auto width = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    const uint32_t offset = detail::UniformBelow(width, [this] { return NextUInt(); });
    return static_cast<int>(static_cast<int64_t>(min) + offset);
}

Vec2 Random::InsideUnitCircle() {
    // Rejection from the enclosing square keeps the density even; about 79 % of tries land.
    for (;;) {
        const Vec2 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
        if (p.x * p.x + p.y * p.y <= 1.0f) {
            return p;
        }
    }
}

}  // namespace engine
