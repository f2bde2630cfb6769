// Renderer: gathers the frame's meshes and particle effects in one walk over the active scene,
// culls them against the view, and runs the passes in order: sky, opaque meshes, ground shadows,
// translucent meshes (far to near), particles, UI.
#include "engine/renderer/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/effects/particle_effect.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/renderer/mesh_cache.h"
#include "engine/renderer/mesh_pass.h"
#include "engine/renderer/particle_pass.h"
#include "engine/renderer/sky_pass.h"
#include "engine/renderer/texture_cache.h"
#include "engine/renderer/ui_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

// Meshes the scene stopped using are freed this often (frames).
constexpr int EVICT_INTERVAL_FRAMES = 600;
// Shadows of a light grazing the horizon would stretch to infinity; it is kept this steep.
constexpr float MIN_LIGHT_DROP = 0.15f;

// The six planes of a view-projection's frustum, each (normal, distance) with the inside
// positive.
using Frustum = std::array<Vec4, 6>;

Frustum FrustumOf(const Mat4& m) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& plane : planes) {
        const float length = glm::length(Vec3(plane));
        plane /= length > 0.0f ? length : 1.0f;
    }
    return planes;
}

bool SphereInFrustum(const Frustum& frustum, Vec3 center, float radius) {
    for (const Vec4& plane : frustum) {
        if (glm::dot(Vec3(plane), center) + plane.w < -radius) {
            return false;
        }
    }
    return true;
}

}  // namespace

struct Renderer::Impl {
    bool initialized = false;
    bool warnedUninitialized = false;
    int frame = 0;
    MeshCache meshes;
    TextureCache textures;
    SkyPass sky;
    MeshPass meshPass;
    ParticlePass particlePass;
    UiRenderer ui;
    // Reused every frame so that drawing allocates nothing once they have grown.
    std::vector<MeshPass::Item> items;
    std::vector<int> opaque;
    std::vector<int> translucent;
    std::vector<const ParticleEffect*> effects;

    void Gather(const SceneNode& node) {
        if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) {
            return;
        }
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            Component& component = node.ComponentAt(i);
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(&component)) {
                AddMesh(node, *renderer);
            } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(&component)) {
                // Particles of a stopped effect still finish their lives on screen.
                if (effect->IsActiveAndEnabled() && effect->ParticleCount() > 0) {
                    effects.push_back(effect);
                }
            }
        }
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            Gather(node.Child(i));
        }
    }

    void AddMesh(const SceneNode& node, const MeshRenderer& renderer) {
        if (!renderer.IsActiveAndEnabled()) {
            return;
        }
        const MeshHolder* holder = node.GetComponent<MeshHolder>();
        if (holder == nullptr || holder->SharedMesh() == nullptr || holder->SharedMesh()->Empty()) {
            return;
        }
        const GpuMesh* gpu = meshes.Get(holder->SharedMesh());
        if (gpu == nullptr || gpu->indexCount == 0) {
            return;
        }
        const Material* material = renderer.SharedMaterial() != nullptr
                                       ? renderer.SharedMaterial().get()
                                       : MaterialLibrary::Fallback().get();
        MeshPass::Item& item = items.emplace_back();
        item.mesh = gpu;
        item.material = material;
        item.texture = textures.Find(*material);
        item.localToWorld = node.LocalToWorld();
        item.castShadows = renderer.CastShadows();
        item.mirrored = glm::determinant(glm::mat3(item.localToWorld)) < 0.0f;
    }

    // Culls each item and its shadow against the view and sorts the visible ones into the
    // opaque and translucent lists.
    // `minPixelRadius` > 0 leaves out meshes smaller than that on a screen `height` pixels high;
    // below `coarsePixelRadius` a mesh is drawn with its coarser stand-in.
    void Classify(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 lightDirection,
                  bool shadows, float minPixelRadius, float coarsePixelRadius, int height) {
        const Frustum frustum = FrustumOf(viewProjection);
        // The projection's vertical scale: the view is a rotation and a move, so the length of
        // the clip-space y row's first three entries is the projection's own. A sphere of radius
        // r at clip depth w spans r * scale / w of the half-height.
        const float verticalScale =
            glm::length(Vec3(viewProjection[0][1], viewProjection[1][1], viewProjection[2][1]));
        const float pixelsPerUnit = verticalScale * 0.5f * static_cast<float>(height);
        for (size_t i = 0; i < items.size(); ++i) {
            MeshPass::Item& item = items[i];
            const Mat4& m = item.localToWorld;
            const float scale = std::max(
                {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
            const Vec3 center = Vec3(m * Vec4(item.mesh->bounds.Center(), 1.0f));
            const float radius = 0.5f * glm::length(item.mesh->bounds.Size()) * scale;
            item.distance = glm::distance(center, cameraPosition);
            item.radius = radius;
            item.inView = SphereInFrustum(frustum, center, radius);
            item.shadowInView = false;
            if (minPixelRadius > 0.0f || coarsePixelRadius > 0.0f) {
                const float w = viewProjection[0][3] * center.x + viewProjection[1][3] * center.y +
                                viewProjection[2][3] * center.z + viewProjection[3][3];
                const bool ahead = w > radius;
                if (ahead && radius * pixelsPerUnit < minPixelRadius * w) {
                    item.inView = false;
                    continue;
                }
                if (ahead && radius * pixelsPerUnit < coarsePixelRadius * w) {
                    item.mesh = item.mesh->shadow;
                }
            }
            if (shadows && item.castShadows) {
                // A sphere around the caster and its shadow's centre on the ground.
                const float height = std::max(center.y, 0.0f);
                const Vec3 onGround =
                    Vec3(center.x, 0.0f, center.z) - lightDirection * (height / lightDirection.y);
                const Vec3 middle = (center + Vec3(onGround.x, 0.0f, onGround.z)) * 0.5f;
                const float reach =
                    radius * (1.0f + 1.0f / -lightDirection.y) + glm::distance(center, middle);
                item.shadowInView = SphereInFrustum(frustum, middle, reach);
            }
            if (!item.inView) {
                continue;
            }
            (item.material->color.w < 1.0f ? translucent : opaque).push_back(static_cast<int>(i));
        }
        // Translucent surfaces blend over what is behind them: far ones first.
        std::sort(translucent.begin(), translucent.end(), [this](int a, int b) {
            return items[static_cast<size_t>(a)].distance > items[static_cast<size_t>(b)].distance;
        });
    }
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

bool Renderer::Initialize(const std::filesystem::path& assetsRoot, std::string& error) {
    _impl->initialized = false;
    _impl->textures.Reset(assetsRoot);
    if (!_impl->sky.Initialize(error) || !_impl->meshPass.Initialize(error) ||
        !_impl->particlePass.Initialize(error)) {
        error = "renderer: " + error;
        return false;
    }
    _impl->initialized = true;
    // The 3D passes work without the UI, so a UI failure is reported but does not stop them.
    std::string uiError;
    if (!_impl->ui.Initialize(assetsRoot, uiError)) {
        error = "renderer: UI: " + uiError;
        return false;
    }
    return true;
}

void Renderer::Render(const Scene& scene, int width, int height) {
    const auto started = std::chrono::steady_clock::now();
    _stats = RenderStats{};
    Impl& impl = *_impl;
    if (!impl.initialized) {
        if (!impl.warnedUninitialized) {
            Log::Error("renderer: Render called before a successful Initialize; nothing drawn");
            impl.warnedUninitialized = true;
        }
        return;
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    if (++impl.frame % EVICT_INTERVAL_FRAMES == 0) {
        impl.meshes.EvictUnused();
    }

    glViewport(0, 0, width, height);
    // Each pass sets what it uses; these two only the shadow pass turns on, so a frame starts
    // with them off whatever ran before it.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearDepthf(1.0f);
    glClearStencil(0);
    // The sky clears the colour; drawn first and without a depth test it is cheaper for a
    // software rasteriser than drawn last behind the meshes (where every sky pixel reads depth).
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Without a main camera world-space things have no place on screen: a zero matrix sends
    // every vertex of them to a single point, so only the screen-space UI shows.
    Mat4 viewProjection(0.0f);
    Vec3 cameraPosition(0.0f);
    if (const Camera* camera = Camera::Main()) {
        const Mat4 view = camera->ViewMatrix();
        viewProjection =
            camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * view;
        cameraPosition = camera->Node().Position();
        _stats.drawCalls = impl.sky.Draw(viewProjection, cameraPosition, _settings.skyBottomColor,
                                         _settings.skyTopColor);

        Vec3 lightDirection = _settings.lightDirection;
        if (glm::length(lightDirection) < 1e-6f) {
            lightDirection = -VEC3_UP;
        }
        lightDirection = glm::normalize(lightDirection);
        const bool shadows = _settings.shadows && lightDirection.y < -1e-3f;
        Vec3 shadowDirection = lightDirection;
        if (shadowDirection.y > -MIN_LIGHT_DROP) {
            shadowDirection.y = -MIN_LIGHT_DROP;
            shadowDirection = glm::normalize(shadowDirection);
        }

        impl.items.clear();
        impl.opaque.clear();
        impl.translucent.clear();
        impl.effects.clear();
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            impl.Gather(scene.Root(i));
        }
        impl.Classify(viewProjection, cameraPosition, shadowDirection, shadows,
                      _settings.minPixelRadius, _settings.coarsePixelRadius, height);

        MeshPass::View meshView;
        meshView.viewProjection = viewProjection;
        meshView.cameraPosition = cameraPosition;
        meshView.towardsLight = -lightDirection;
        meshView.lightColor = _settings.lightColor;
        meshView.ambient = std::clamp(_settings.ambient, 0.0f, 1.0f);
        meshView.fogColor = _settings.fogColor;
        meshView.fogStart = _settings.fogStart;
        meshView.fogEnd = _settings.fogEnd;

        _stats.drawCalls += impl.meshPass.DrawMeshes(impl.items, impl.opaque, meshView, false);
        // Handing over what is recorded lets the rasteriser (the software one's threads, or a
        // GPU) start on the opaque scene while the rest of the frame is still being recorded.
        glFlush();
        if (shadows) {
            _stats.drawCalls += impl.meshPass.DrawShadows(impl.items, meshView, shadowDirection);
        }
        _stats.drawCalls += impl.meshPass.DrawMeshes(impl.items, impl.translucent, meshView, true);
        glFlush();
        _stats.meshes = static_cast<int>(impl.opaque.size() + impl.translucent.size());
        _stats.triangles = impl.meshPass.TakeTriangles();

        ParticlePass::View particleView;
        particleView.viewProjection = viewProjection;
        particleView.cameraPosition = cameraPosition;
        // The camera's right and up axes in world space are the first two rows of the view.
        particleView.cameraRight = Vec3(view[0][0], view[1][0], view[2][0]);
        particleView.cameraUp = Vec3(view[0][1], view[1][1], view[2][1]);
        particleView.fogColor = _settings.fogColor;
        particleView.fogStart = _settings.fogStart;
        particleView.fogEnd = _settings.fogEnd;
        _stats.particles = impl.particlePass.Draw(impl.effects, particleView);
        _stats.drawCalls += _stats.particles > 0 ? 1 : 0;
    } else {
        _stats.drawCalls =
            impl.sky.DrawScreenGradient(_settings.skyBottomColor, _settings.skyTopColor);
    }

    glUseProgram(0);
    _stats.uiElements = impl.ui.Draw(scene, width, height, viewProjection, cameraPosition);
    _stats.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}

void Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    if (width <= 0 || height <= 0) {
        rgba.clear();
        return;
    }
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace engine
