// Drawing whole frames with the Renderer into the shared offscreen context and reading them back:
// an engine stepped through the real frame loop with a main camera, a Renderer started on the
// shipped assets, builders for boxes and effects, and pixel helpers that look through the camera.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/renderer/renderer.h"
#include "tests/fixtures/engine_fixture.h"
#include "tests/fixtures/gl_context.h"

namespace fixtures {

struct Color {
    float r = 0, g = 0, b = 0;

    float Brightness() const { return (r + g + b) / 3.0f; }
    float DistanceTo(engine::Vec4 c) const {
        return std::abs(r - c.x) + std::abs(g - c.y) + std::abs(b - c.z);
    }
};

inline std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class RendererDrawFixture : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        std::string why;
        context = GlContext::Get(&why);
        if (context == nullptr) {
            GTEST_SKIP() << "no GL context: " << why;
        }
        width = context->Width();
        height = context->Height();
        std::string error;
        ASSERT_TRUE(renderer.Initialize(CARFACTORY_ASSETS_DIR, error)) << error;
    }

    engine::Scene& Scene() { return engine.GetScene(); }

    // A main camera at `position` looking at `target`.
    engine::Camera& MakeCamera(engine::Vec3 position, engine::Vec3 target) {
        engine::SceneNode& node = Scene().CreateNode("camera");
        node.SetTag(std::string(engine::Camera::MAIN_CAMERA_TAG));
        node.SetPosition(position);
        node.LookAt(target);
        return node.AddComponent<engine::Camera>();
    }

    std::shared_ptr<engine::Material> MakeMaterial(
        engine::Vec4 color, engine::MaterialShading shading = engine::MaterialShading::Smooth) {
        auto material = std::make_shared<engine::Material>();
        material->color = color;
        material->shading = shading;
        return material;
    }

    // A primitive ("box", "plane", ...) with its own material.
    engine::SceneNode& MakeMesh(const char* mesh, engine::Vec3 position, engine::Vec4 color,
                                engine::Vec3 scale = engine::Vec3(1.0f),
                                engine::MaterialShading shading = engine::MaterialShading::Smooth) {
        engine::SceneNode& node = Scene().CreateNode(mesh);
        node.SetPosition(position);
        node.SetLocalScale(scale);
        node.AddComponent<engine::MeshHolder>().SetMesh(mesh);
        node.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MakeMaterial(color, shading));
        return node;
    }

    // Runs one engine frame, renders it and reads the pixels back.
    void DrawFrame() {
        Step();
        renderer.Render(Scene(), width, height);
        renderer.ReadPixels(width, height, pixels);
    }

    Color Pixel(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
        return {pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f};
    }

    // The pixel where the main camera sees `world`.
    Color PixelAt(engine::Vec3 world) const {
        const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(
            world, {static_cast<float>(width), static_cast<float>(height)});
        return Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    Color Centre() const { return Pixel(width / 2, height / 2); }

    GlContext* context = nullptr;
    int width = 0;
    int height = 0;
    engine::Renderer renderer;
    std::vector<uint8_t> pixels;
};

}  // namespace fixtures
