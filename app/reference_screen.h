// The screen that touch files are written for: the game's portrait reference, 1080 x 1920
// pixels, origin at the bottom-left corner and y up (the engine's touch convention, see
// engine/input/touch.h). A point is scaled per axis to the screen a run has, so a file recorded
// in a 540 x 960 window replays the same on a 1080 x 1920 offscreen run.
#pragma once

#include <glm/vec2.hpp>

#include "engine/math/types.h"

namespace app {

class ReferenceScreen {
public:
    static constexpr double WIDTH = 1080.0;
    static constexpr double HEIGHT = 1920.0;

    // Screen pixels of `screenSize` for a reference point.
    static engine::Vec2 ToScreen(glm::dvec2 reference, engine::Vec2 screenSize);
    // The reference point of screen pixels, written so that ToScreen gives the same pixels back
    // exactly: rounded to a thousandth of a pixel where that round-trips, in full otherwise.
    static glm::dvec2 FromScreen(engine::Vec2 pixels, engine::Vec2 screenSize);
};

}  // namespace app
