/*
 * Each click flips the muted flag in GameSounds and redraws the icon from it. The button keeps no
 * copy of the flag, so OnEnable redraws as well.
 */
#include "game/ui/mute_button.h"

#include "game/core/game_sounds.h"

namespace game {

void MuteButton::Awake() {
    if (engine::Button* button = _button.Get()) {
        button->OnClick.Subscribe(*this, [this] { Toggle(); });
    }
}

void MuteButton::OnEnable() {
    Refresh();
}

void MuteButton::Toggle() {
    GameSounds::SetMuted(!GameSounds::IsMuted());
    Refresh();
}

void MuteButton::Refresh() {
    if (engine::Image* icon = _icon.Get()) {
        icon->SetSprite(GameSounds::IsMuted() ? _soundOffSprite : _soundOnSprite);
    }
}

}  // namespace game
