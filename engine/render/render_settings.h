// How a frame is lit: the sky, the one directional light, the ambient light, the distance fog
// and the ground shadows. The renderer has its own (Renderer::Settings); a scene may carry its
// own on a SceneLighting.
#pragma once

#include "engine/math/types.h"

namespace engine {

struct RenderSettings {
    // The sky's colour high up, and at the horizon (and below it, where nothing is drawn).
    // Without a camera they are the top and bottom of the screen.
    Vec4 skyTopColor{0.45f, 0.68f, 0.92f, 1.0f};
    Vec4 skyBottomColor{0.86f, 0.92f, 0.97f, 1.0f};
    Vec3 lightDirection{-0.4f, -1.0f, 0.35f};  // towards which the light shines (world)
    Vec3 lightColor{1.0f, 0.97f, 0.9f};
    float ambient = 0.45f;
    Vec4 fogColor{0.86f, 0.92f, 0.97f, 1.0f};
    float fogStart = 40.0f;  // world units from the camera
    float fogEnd = 140.0f;
    bool shadows = true;
    // Meshes whose bounding sphere is smaller than this on screen (its radius, in pixels) are
    // left out, with their shadows: far details that would cover a pixel or two cost as much
    // geometry as when seen up close. 0 draws everything; the browser build, drawn by a software
    // rasteriser in tests, leaves out what is under a pixel or so. (Small primitives are drawn with
    // their coarser stand-ins whatever this is.) It is a choice of the device, not of the
    // scene: the renderer always takes its own, also under a scene's lighting.
    float minPixelRadius = 0.0f;
    // Casters smaller than this on screen (the same radius, pixels) are drawn without their
    // shadows: a small part's shadow falls mostly under a larger one's (an eye's, a hand's under
    // the head's and the arm's), where the ground is darkened once, yet costs the rasteriser its
    // triangles all the same (at the crowd, thousands of triangles the rasteriser holds for the
    // frame, for a few pixels of hands' and eyes' shadows). 0 gives every caster its shadow. Like
    // minPixelRadius, the device's choice: the renderer always takes its own.
    float minShadowPixelRadius = 4.0f;
};

}  // namespace engine
