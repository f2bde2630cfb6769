// In-place shuffle of a std::vector with the engine's generator.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace engine {

// Fisher-Yates: i walks from the last index down to 1 and element i swaps with element
// j = random.Range(0, i + 1). This exact order of draws is what makes a seeded shuffle
// reproducible. Lists with fewer than two elements are left alone and draw nothing.
template <class T>
void Shuffle(std::vector<T>& list, Random& random = Random::Shared()) {
    for (std::size_t i = list.size(); i-- > 1;) {
        const auto j = static_cast<std::size_t>(random.Range(0, static_cast<int>(i + 1)));
        if (j != i) {
            using std::swap;
            swap(list[i], list[j]);
        }
    }
}

}  // namespace engine
