#include "game/ui/currency_panel_ui.h"

#include <cstdlib>

#include "game/core/currency.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void CurrencyPanelUI::Start() {}
void CurrencyPanelUI::OnDestroy() {}
void CurrencyPanelUI::RefreshLabel() {}
void CurrencyPanelUI::OnAmountChanged(int64_t amount) {}
void CurrencyPanelUI::PulseIcon() {}

}  // namespace game
