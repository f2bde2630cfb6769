// Sideways directions of a swipe.
#pragma once

#include <cstdint>

namespace game {

enum class SwipeDirection : int32_t { Right = 0, Left = 1 };

}  // namespace game
