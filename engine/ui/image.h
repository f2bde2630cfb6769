// A filled rectangle of the user interface: a colour, optionally a sprite (by name, resolved by
// the renderer; empty draws the plain colour). Takes pointer hits by default.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/ui_element.h"

namespace engine {

class Image : public UiElement {
public:
    static constexpr std::string_view TYPE_NAME = "Image";

    Image() : UiElement(true) {}

    template <class V>
    void VisitFields(V& v) {
        v("color", _color);
        v("sprite", _sprite);
        v("raycastTarget", _raycastTarget);
    }

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

private:
    std::string _sprite;
};

}  // namespace engine
