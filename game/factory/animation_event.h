// An event carrying one integer, raised by an arm's work animation.
#pragma once

#include "engine/core/event.h"

namespace game {

class AnimationEvent : public engine::Event<int> {};

}  // namespace game
