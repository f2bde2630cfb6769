// Draws the UI of a scene: images (their colour, or their sprite tinted by it: built-in shapes or
// PNGs from assets/sprites/, see SpriteLibrary), buttons (pressed and non-interactable looks) and
// text labels of every active canvas (faded by the CanvasGroups above them), by canvas sorting
// order, screen-space canvases over the 3D view and world-space canvases in the
// scene, in their node's x-y plane (a script such as a billboard turns them to the camera; both
// sides show; screen-space camera canvases are drawn like overlays, over the 3D view). Text comes
// from a font atlas baked with stb_truetype from a font in assets/fonts/; labels with rich text on
// take <color=#RRGGBB[AA]>...</color> spans and draw no other tag (see RichTextTag). Called by
// Renderer at the end of a frame; needs a current GL ES 3.0 context.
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

    // Bakes assetsRoot/fonts/DejaVuSans.ttf (every label uses it, whatever its font name) and
    // makes the GL objects; needs a current context. Sprites are read from assetsRoot/sprites/
    // when first drawn, and forgotten here. False with `error` naming the problem: a
    // font that cannot be used still leaves images and buttons drawing (labels stay blank); a
    // shader failure leaves Draw drawing nothing. May be called again (it starts over).
    bool Initialize(const std::filesystem::path& assetsRoot, std::string& error);

    // Called once per frame after the 3D passes, with the UiSystem's layout of this frame done.
    // `viewProjection` and `cameraPosition` view world-space canvases (drawn first, depth tested
    // without depth writes, far ones first); screen-space canvases (overlay
    // and camera mode alike) follow over everything, lowest sorting order first, in pixels with
    // origin bottom-left. Blending, depth test, culling and depth writes are put back as found.
    // Returns the number of elements drawn (images, and labels with visible glyphs). Allocates
    // nothing once its buffers have grown to the frame's size.
    int Draw(const Scene& scene, int width, int height, const Mat4& viewProjection,
             Vec3 cameraPosition);

    // GL draw calls the last Draw made: one per run of quads in drawing order that share a
    // texture (the font atlas, a sprite); plain images join any run. For profiling and tests.
    int LastDrawCalls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
