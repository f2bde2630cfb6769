#include "game/ui/fader.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void Fader::FadeIn() {}
void Fader::FadeOut(float delay) {}
void Fader::Awake() {}
void Fader::Init() {}

}  // namespace game
