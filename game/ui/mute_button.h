// The sound switch on the home screen: a round button whose icon shows whether the sound is on. A
// click turns the sound off, or back on, and the choice is remembered (GameSounds::SetMuted).
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace game {

class MuteButton : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "MuteButton";

    template <class V>
    void VisitFields(V& v) {
        v("_button", _button);
        v("_icon", _icon);
        v("_soundOnSprite", _soundOnSprite);
        v("_soundOffSprite", _soundOffSprite);
    }

    void Toggle();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The icon follows the remembered switch.
    void Refresh();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _icon;
    std::string _soundOnSprite;
    std::string _soundOffSprite;
};

}  // namespace game
