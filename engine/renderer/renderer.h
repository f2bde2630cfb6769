// Draws the scene with OpenGL ES 3.0: the sky, the meshes of active MeshRenderers lit by one
// directional light and soft ambient light, with ground shadows and distance fog, the particles
// of playing effects, and then the UI (UiRenderer). Only the renderer includes GL headers.
//
// Needs a current GL ES 3.0 context (made by the window, or offscreen by tests) for Initialize,
// Render and ReadPixels. Render allocates nothing per frame once the meshes it draws have been
// uploaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/render_settings.h"

namespace engine {

class Scene;

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;
    int particles = 0;
    int uiElements = 0;
    int64_t triangles = 0;         // of the meshes and their shadows
    double cpuMilliseconds = 0.0;  // time spent in Render on the CPU
};

class Renderer {
public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Compiles the shaders and loads the UI font from the assets folder. False with a reason.
    bool Initialize(const std::filesystem::path& assetsRoot, std::string& error);

    // Draws one frame of `scene` seen by Camera::Main() into the current framebuffer, which is
    // `width` x `height` pixels. Without a main camera only the sky and the screen-space UI are
    // drawn.
    void Render(const Scene& scene, int width, int height);

    // The pixels of the current framebuffer, RGBA 8 bits each, bottom row first (as GL reads).
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

    // The settings used when the scene has no enabled SceneLighting; with one, the frame is drawn
    // with its settings instead (FrameSettings).
    RenderSettings& Settings() { return _settings; }
    // What the next frame is drawn with.
    RenderSettings FrameSettings() const;
    const RenderStats& Stats() const { return _stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    RenderSettings _settings;
    RenderStats _stats;
};

}  // namespace engine
