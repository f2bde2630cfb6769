// The game's only source of chance. Every call reseeds the engine's shared generator from a fresh
// Guid before it draws, so a deterministic Guid seed (engine::Guid::SetDeterministicSeed) makes
// every roll in the game repeatable.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/types.h"

namespace game {

class Randomizer {
public:
    Randomizer() = delete;

    // Seeds engine::Random::Shared() from Guid::New().HashCode(). Each operation below calls it
    // first; callers rarely need it themselves.
    static void InitRandomSeed();

    // Uniform between min and max, both ends included.
    static float GetRandomNumber(float min, float max);
    // Uniform in [min, max), max excluded; min when max <= min.
    static int GetRandomNumber(int min, int max);
    // The two-float form with range.first as min and range.second as max.
    static float GetRandomNumber(std::pair<float, float> range);

    // True with the given chance as a fraction (0.85 = 85 %): a draw r in [0, 1] with
    // r <= percentChance. 1 or more is always true, below 0 always false.
    static bool GetRandomDecision(float percentChance);
    // A fair coin.
    static bool GetRandomDecision();

    // A uniformly chosen element, or T{} for an empty list (drawing nothing, so the seed
    // sequence is not advanced).
    template <class T, std::size_t EXTENT>
    static std::remove_cv_t<T> GetRandomElement(std::span<T, EXTENT> items) {
        if (items.empty()) {
            return std::remove_cv_t<T>{};
        }
        return items[static_cast<std::size_t>(GetRandomNumber(0, static_cast<int>(items.size())))];
    }
    template <class T>
    static T GetRandomElement(const std::vector<T>& items) {
        return GetRandomElement(std::span<const T>(items));
    }
    template <class T, std::size_t N>
    static T GetRandomElement(const std::array<T, N>& items) {
        return GetRandomElement(std::span<const T>(items));
    }

    // Reseeds once, then x comes from one unit-disc draw and z from the y of a second one. The
    // two draws are independent, so the result lies in the square of half-side `radius` around
    // center and can fall outside the circle's corners; that spread is what the game plays with.
    // y stays center.y.
    static engine::Vec3 GetRadnomPositionInCircle(engine::Vec3 center, float radius);
    // x and z uniform within the world-space box (each end included); y is always 0 whatever
    // the box's height, since positions are placed on the ground.
    static engine::Vec3 GetRadnomPositionInBox(const engine::Bounds& box);
};

}  // namespace game
