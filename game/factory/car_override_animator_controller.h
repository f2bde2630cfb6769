// The replacement clips of an arm's animator for each car body. A value names an animation file
// (relative to the assets folder) whose clips replace the controller's clips of the same names.
#pragma once

#include <string>

#include "game/factory/body_type.h"
#include "game/util/serialized_dictionary.h"

namespace game {

class CarOverrideAnimatorController : public SerializedDictionary<BodyType, std::string> {};

}  // namespace game
