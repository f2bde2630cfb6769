// TextLabel: checks of its settings.
#include "engine/ui/text_label.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_node.h"

namespace engine {

void TextLabel::SetFontSize(float size) {
    _fontSize = size;
    if (!(size > 0.0f)) {
        // Type() is set once the label is attached to a node.
        const std::string where = Type() != nullptr ? " on node '" + Node().Name() + "'" : "";
        Log::Warning("TextLabel" + where + ": font size " + std::to_string(size) +
                     " is not positive; " + std::to_string(DEFAULT_FONT_SIZE) + " is used");
        _fontSize = DEFAULT_FONT_SIZE;
    }
}

void TextLabel::Awake() {
    SetFontSize(_fontSize);
}

}  // namespace engine
