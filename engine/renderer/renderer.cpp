// Renderer: gathers the frame's meshes and particle effects in one walk over the active scene,
// culls them against the view, and runs the passes in order: sky, opaque meshes, ground shadows,
// translucent meshes (far to near), particles, UI.
#include "engine/renderer/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "engine/camera/camera.h"
#include "engine/core/freed_memory.h"
#include "engine/core/log.h"
#include "engine/effects/particle_effect.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_lighting.h"
#include "engine/renderer/frustum.h"
#include "engine/renderer/mesh_cache.h"
#include "engine/renderer/mesh_pass.h"
#include "engine/renderer/particle_pass.h"
#include "engine/renderer/sky_pass.h"
#include "engine/renderer/texture_cache.h"
#include "engine/renderer/ui_renderer.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

// Meshes the scene stopped using are freed this often (frames).
constexpr int EVICT_INTERVAL_FRAMES = 600;
// After meshes were uploaded or freed, the heap's free pages go back to the system (the upload's
// staging, the driver's storage of freed meshes, its shader compiles) at most this often.
constexpr int RETURN_MEMORY_INTERVAL_FRAMES = 60;
// Shadows of a light grazing the horizon would stretch to infinity; it is kept this steep.
constexpr float MIN_LIGHT_DROP = 0.15f;
bool HasStandIn(const GpuMesh& mesh) {
    return mesh.shadow != &mesh && mesh.shadow->indexCount > 0;
}

// Puts the coarser stand-ins of an item `pixels` in radius on screen in its place (mesh and
// shadow), each where the mesh it replaces says (Mesh::standInBelowPixels; round primitives:
// half the sides, then half again; the bevelled box: itself, then a plain box): each outline lies
// within a third of a pixel of the full one's where it is used, and a far crowd of small parts
// costs a fraction of the triangles.
void TakeStandIns(MeshPass::Item& item, float pixels) {
    // A shadow already is the first stand-in; at a few pixels it takes that one's own.
    if (HasStandIn(*item.shadowMesh) && pixels < item.shadowMesh->standInBelowPixels) {
        item.shadowMesh = item.shadowMesh->shadow;
    }
    while (HasStandIn(*item.mesh) && pixels < item.mesh->standInBelowPixels) {
        item.mesh = item.mesh->shadow;
    }
}

}  // namespace

struct Renderer::Impl {
    bool initialized = false;
    bool warnedUninitialized = false;
    int frame = 0;
    MeshCache meshes;
    // The mesh cache's changes when freed memory was last handed back, and that frame.
    uint64_t meshChangesReturned = 0;
    int memoryReturnedFrame = 0;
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
            if (const auto* renderer = ComponentCast<MeshRenderer>(std::as_const(component))) {
                AddMesh(node, *renderer);
            } else if (const auto* effect =
                           ComponentCast<ParticleEffect>(std::as_const(component))) {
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
        item.shadowMesh = gpu->shadow;
        item.material = material;
        item.texture = textures.Find(*material);
        item.localToWorld = node.LocalToWorld();
        item.castShadows = renderer.CastShadows();
        item.mirrored = glm::determinant(glm::mat3(item.localToWorld)) < 0.0f;
    }

    // Culls each item and its shadow against the view and the fog (frustum.h), leaves out those
    // under `minPixelRadius` on screen (0: none) and the shadows of those under
    // `minShadowPixelRadius`, picks the coarser stand-ins of small ones and sorts the visible ones
    // into the opaque and translucent lists.
    // `pixelsPerUnit` is the size on screen, in pixels, of one world unit at one unit from the
    // camera.
    void Classify(const Frustum& frustum, const FogCutoff& fog, Vec3 cameraPosition,
                  Vec3 lightDirection, bool shadows, float pixelsPerUnit, float minPixelRadius,
                  float minShadowPixelRadius) {
        for (size_t i = 0; i < items.size(); ++i) {
            MeshPass::Item& item = items[i];
            const Mat4& m = item.localToWorld;
            const float scale = std::max(
                {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
            const Vec3 center = Vec3(m * Vec4(item.mesh->bounds.Center(), 1.0f));
            const float radius = 0.5f * glm::length(item.mesh->bounds.Size()) * scale;
            item.distance = glm::distance(center, cameraPosition);
            item.radius = radius;
            item.inView = false;
            item.shadowInView = false;
            const float pixels = radius * pixelsPerUnit / std::max(item.distance, 1e-3f);
            if (pixels < minPixelRadius) {
                continue;  // with its shadow
            }
            item.inView =
                SphereInFrustum(frustum, center, radius) && !fog.HidesMesh({center, radius});
            if (shadows && item.castShadows && pixels >= minShadowPixelRadius) {
                const Sphere shadow = ShadowSphere(center, radius, lightDirection);
                item.shadowInView = SphereInFrustum(frustum, shadow.center, shadow.radius) &&
                                    !fog.HidesShadow(shadow);
            }
            TakeStandIns(item, pixels);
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
    _impl->particlePass.Prime();
    _impl->initialized = true;
    // The 3D passes work without the UI, so a UI failure is reported but does not stop them.
    std::string uiError;
    if (!_impl->ui.Initialize(assetsRoot, uiError)) {
        error = "renderer: UI: " + uiError;
        return false;
    }
    return true;
}

RenderSettings Renderer::FrameSettings() const {
    const SceneLighting* lighting = SceneLighting::Current();
    return lighting != nullptr ? lighting->Settings() : _settings;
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
    if (impl.meshes.Changes() != impl.meshChangesReturned &&
        impl.frame - impl.memoryReturnedFrame >= RETURN_MEMORY_INTERVAL_FRAMES) {
        FreedMemory::ReturnToSystem();
        impl.meshChangesReturned = impl.meshes.Changes();
        impl.memoryReturnedFrame = impl.frame;
    }

    const RenderSettings settings = FrameSettings();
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
        const Mat4 projection =
            camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height));
        viewProjection = projection * view;
        const float pixelsPerUnit = std::abs(projection[1][1]) * 0.5f * static_cast<float>(height);
        cameraPosition = camera->Node().Position();
        _stats.drawCalls = impl.sky.Draw(viewProjection, cameraPosition, settings.skyBottomColor,
                                         settings.skyTopColor);

        Vec3 lightDirection = settings.lightDirection;
        if (glm::length(lightDirection) < 1e-6f) {
            lightDirection = -VEC3_UP;
        }
        lightDirection = glm::normalize(lightDirection);
        const bool shadows = settings.shadows && lightDirection.y < -1e-3f;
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
        const Frustum frustum = FrustumOf(viewProjection);
        const FogCutoff fog =
            FogCutoff::Of(settings.fogStart, settings.fogEnd, cameraPosition,
                          Vec3(settings.fogColor) == Vec3(settings.skyBottomColor));
        impl.Classify(frustum, fog, cameraPosition, shadowDirection, shadows, pixelsPerUnit,
                      _settings.minPixelRadius, _settings.minShadowPixelRadius);

        MeshPass::View meshView;
        meshView.viewProjection = viewProjection;
        meshView.cameraPosition = cameraPosition;
        meshView.towardsLight = -lightDirection;
        meshView.lightColor = settings.lightColor;
        meshView.ambient = std::clamp(settings.ambient, 0.0f, 1.0f);
        meshView.fogColor = settings.fogColor;
        meshView.fogStart = settings.fogStart;
        meshView.fogEnd = settings.fogEnd;
        meshView.frustum = frustum;
        meshView.fog = fog;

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
        particleView.fogColor = settings.fogColor;
        particleView.fogStart = settings.fogStart;
        particleView.fogEnd = settings.fogEnd;
        _stats.particles = impl.particlePass.Draw(impl.effects, particleView);
        _stats.drawCalls += _stats.particles > 0 ? 1 : 0;
    } else {
        _stats.drawCalls =
            impl.sky.DrawScreenGradient(settings.skyBottomColor, settings.skyTopColor);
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
