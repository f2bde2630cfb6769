// The "Level N" label.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace game {

class LevelPanel : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "LevelPanel";

    template <class V>
    void VisitFields(V& v) {
        v("_levelText", _levelText);
    }

    // The panel does not watch the level: the label keeps its old number until this is called
    // again.
    void RefreshLevelText();

private:
    engine::Ref<engine::TextLabel> _levelText;
};

}  // namespace game
