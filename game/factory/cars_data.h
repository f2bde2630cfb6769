// The car catalogue: the car template of each body, the wheel sets, the engines and the price of
// every part. A part button's index is the key: the BodyType value at the body station, the list
// index at the wheels and engine stations. Authored once (a template file); read-only at run time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_node.h"
#include "game/factory/body_type.h"
#include "game/factory/wheels_data.h"
#include "game/util/serialized_dictionary.h"

namespace game {

class Car;

class CarsData : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "CarsData";

    template <class V>
    void VisitFields(V& v) {
        v("availableBodies", availableBodies);
        v("availableWheels", availableWheels);
        v("availableEngines", availableEngines);
        v("availableBodiesPrices", availableBodiesPrices);
        v("availableEnginePrices", availableEnginePrices);
        v("availableWheelsPrices", availableWheelsPrices);
    }

    SerializedDictionary<BodyType, engine::Ref<Car>> availableBodies;
    std::vector<WheelsData> availableWheels;
    std::vector<engine::Ref<engine::SceneNode>> availableEngines;
    SerializedDictionary<BodyType, int64_t> availableBodiesPrices;
    std::vector<int64_t> availableEnginePrices;
    std::vector<int64_t> availableWheelsPrices;
};

}  // namespace game
