// The local scale of one wheel set's wheels on each car body; a body without an entry uses 1.
#pragma once

#include "engine/math/types.h"
#include "game/factory/body_type.h"
#include "game/util/serialized_dictionary.h"

namespace game {

class WheelsScaleData : public SerializedDictionary<BodyType, engine::Vec3> {};

}  // namespace game
