#include "game/ui/home_screen.h"

#include <cstdlib>

#include "game/factory/workstation.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void HomeScreen::Show() {}
void HomeScreen::Hide() {}
void HomeScreen::Awake() {}
void HomeScreen::OnDestroy() {}
void HomeScreen::RefreshUIState(bool buttonState) {}
bool HomeScreen::IsAnyWorkstationSelected() const {
    return {};
}
void HomeScreen::RefreshUpgradeWorkstationButton() {}
void HomeScreen::RefreshUpgradeWorkstationButton(int64_t amount) {}
void HomeScreen::OnWorkstationSelected(Workstation& workstation) {}
void HomeScreen::TryUpgardeSelectedWokrstation() {}
void HomeScreen::Play() {}

}  // namespace game
