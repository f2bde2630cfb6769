// Draws the UI of a scene: images, buttons (pressed and non-interactable looks) and text labels
// of every active canvas, by canvas sorting order, screen-space canvases over the 3D view and
// world-space canvases and labels in the scene (facing the camera). Text comes from a font atlas
// baked with stb_truetype from a font in assets/fonts/. Called by Renderer at the end of a frame;
// needs a current GL ES 3.0 context.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/types.h"

namespace engine {

class Scene;

class UiRenderer {
public:
    UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    bool Initialize(const std::filesystem::path& assetsRoot, std::string& error);

    // `viewProjection` and `cameraPosition` place world-space canvases; screen-space canvases use
    // the viewport (pixels, origin bottom-left). Returns the number of elements drawn.
    int Draw(const Scene& scene, int width, int height, const Mat4& viewProjection,
             Vec3 cameraPosition);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
