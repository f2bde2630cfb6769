// Lays out the children of its node in a row, left to right (see LayoutGroup).
#pragma once

#include <string_view>

#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    static constexpr std::string_view TYPE_NAME = "HorizontalLayoutGroup";

    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine
