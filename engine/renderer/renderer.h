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

namespace engine {

class Scene;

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
    // rasteriser in tests, leaves out what is under a pixel or so. (Small round meshes are drawn
    // with their coarser stand-ins whatever this is.)
    float minPixelRadius = 0.0f;
};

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

    RenderSettings& Settings() { return _settings; }
    const RenderStats& Stats() const { return _stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    RenderSettings _settings;
    RenderStats _stats;
};

}  // namespace engine
