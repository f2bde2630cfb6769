// Lays out the children of its node in a column, top to bottom (see LayoutGroup).
#pragma once

#include <string_view>

#include "engine/ui/layout_group.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
public:
    static constexpr std::string_view TYPE_NAME = "VerticalLayoutGroup";

    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
