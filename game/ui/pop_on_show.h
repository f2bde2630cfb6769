// Replays the tween animation beside it each time its object is shown, so that a button or a
// panel that comes and goes pops in every time, not only the first (an authored tween plays by
// itself once, when its object first starts). The object is authored at the tween's first scale.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

class PopOnShow : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "PopOnShow";

    template <class V>
    void VisitFields(V&) {}

protected:
    void OnEnable() override;
};

}  // namespace game
