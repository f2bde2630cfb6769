// The arms' override sets by station stage, then by car body.
#pragma once

#include "game/factory/assembly_line_stage.h"
#include "game/factory/car_override_animator_controller.h"
#include "game/util/serialized_dictionary.h"

namespace game {

class CarOverrideAnimatorControllers
    : public SerializedDictionary<AssemblyLineStage, CarOverrideAnimatorController> {};

}  // namespace game
