/*
 * Scales points between the reference screen and a run's screen, each axis on its own. FromScreen
 * checks its result with the same formula ToScreen uses.
 */
#include "app/reference_screen.h"

#include <cmath>

namespace app {
namespace {

float ScaleToScreen(double reference, double referenceSide, float screenSide) {
    return static_cast<float>(reference * static_cast<double>(screenSide) / referenceSide);
}

double ScaleFromScreen(float pixels, double referenceSide, float screenSide) {
    const double exact =
        static_cast<double>(pixels) * referenceSide / static_cast<double>(screenSide);
    const double rounded = std::round(exact * 1000.0) / 1000.0;
    // At 540 wide, pixel 100 gives 200, which scales back exactly. At 1170 wide it rounds to
    // 92.308, which returns about 100.0003, so the unrounded value is kept.
    return ScaleToScreen(rounded, referenceSide, screenSide) == pixels ? rounded : exact;
}

}  // namespace

engine::Vec2 ReferenceScreen::ToScreen(glm::dvec2 reference, engine::Vec2 screenSize) {
    return {ScaleToScreen(reference.x, WIDTH, screenSize.x),
            ScaleToScreen(reference.y, HEIGHT, screenSize.y)};
}

glm::dvec2 ReferenceScreen::FromScreen(engine::Vec2 pixels, engine::Vec2 screenSize) {
    return {ScaleFromScreen(pixels.x, WIDTH, screenSize.x),
            ScaleFromScreen(pixels.y, HEIGHT, screenSize.y)};
}

}  // namespace app
