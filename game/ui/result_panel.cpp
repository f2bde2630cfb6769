#include "game/ui/result_panel.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void ResultPanel::ShowSuccess(int64_t totalIncome, std::function<void()> onComplete) {}
void ResultPanel::ShowFail() {}
void ResultPanel::Hide() {}
void ResultPanel::ScrambleText() {}
void ResultPanel::Awake() {}
void ResultPanel::Continue() {}
void ResultPanel::Restart() {}

}  // namespace game
