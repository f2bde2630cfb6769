// StaticMeshGroup: the subtree's plain meshes merged per kind of surface when it starts.
#include "engine/render/static_mesh_group.h"

#include <algorithm>
#include <glm/matrix.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_merger.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"

namespace engine {

namespace {

// What a merged mesh's parts have in common: their material but for its colour, and whether
// they cast shadows.
struct Surface {
    MaterialShading shading = MaterialShading::Smooth;
    Vec3 emission{0.0f};
    bool castShadows = true;

    bool operator==(const Surface&) const = default;
};

struct Batch {
    Surface surface;
    MeshMerger merger{""};
    std::string firstMaterial;
};

// A node that carries its mesh and nothing else (a transform the scene never animates).
bool PlainNode(const SceneNode& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& component = node.ComponentAt(i);
        if (ComponentCast<MeshHolder>(component) == nullptr &&
            ComponentCast<MeshRenderer>(component) == nullptr) {
            return false;
        }
    }
    return true;
}

// Collects the mergeable meshes under `node` (whose chain up to the group is plain), but those
// named in `leaveOut`, into `batches`, disabling their renderers; returns how many.
int Collect(SceneNode& node, const Mat4& groupFromWorld, const std::vector<std::string>& leaveOut,
            std::vector<Batch>& batches) {
    int merged = 0;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        SceneNode& child = node.Child(i);
        if (!child.ActiveInHierarchy() || child.IsBeingDestroyed() || !PlainNode(child)) {
            continue;
        }
        MeshRenderer* renderer = child.GetComponent<MeshRenderer>();
        MeshHolder* holder = child.GetComponent<MeshHolder>();
        if (renderer != nullptr && holder != nullptr && renderer->IsActiveAndEnabled() &&
            holder->SharedMesh() != nullptr && !holder->SharedMesh()->Empty()) {
            const Material& material = *renderer->SharedMaterial();
            // A texture or blending would differ once merged (a blended mesh is drawn in the
            // order of its distance); those keep their own draws.
            if (material.texture.empty() && material.color.w >= 1.0f &&
                std::find(leaveOut.begin(), leaveOut.end(), holder->MeshName()) == leaveOut.end()) {
                const Surface surface{material.shading, material.emission, renderer->CastShadows()};
                Batch* batch = nullptr;
                for (Batch& candidate : batches) {
                    if (candidate.surface == surface) {
                        batch = &candidate;
                    }
                }
                if (batch == nullptr) {
                    batch = &batches.emplace_back();
                    batch->surface = surface;
                    batch->firstMaterial = material.name;
                }
                MeshMerger::Paint paint;
                paint.tint = Vec3(material.color);
                batch->merger.Add(*holder->SharedMesh(), groupFromWorld * child.LocalToWorld(),
                                  paint);
                renderer->SetEnabled(false);
                holder->LetGo();
                ++merged;
            }
        }
        merged += Collect(child, groupFromWorld, leaveOut, batches);
    }
    return merged;
}

}  // namespace

void StaticMeshGroup::Start() {
    SceneNode& node = Node();
    Scene* scene = node.GetScene();
    if (scene == nullptr || _mergedParts > 0) {
        return;
    }
    std::vector<Batch> batches;
    _mergedParts = Collect(node, glm::inverse(node.LocalToWorld()), _leaveOut, batches);
    for (size_t i = 0; i < batches.size(); ++i) {
        Batch& batch = batches[i];
        const std::string name = std::string(MERGED_NODE_NAME) + " " + std::to_string(i);
        auto mesh = std::make_shared<Mesh>(batch.merger.Take());
        // Kept as long as the group: without the room its arrays grew into while merging.
        mesh->ShrinkToFit();
        mesh->name = node.Name() + "/" + name;
        // The colours are in the vertices; the material keeps the rest of the first part's.
        auto material = std::make_shared<Material>();
        material->name = batch.firstMaterial + " (merged)";
        material->shading = batch.surface.shading;
        material->emission = batch.surface.emission;
        SceneNode& drawn = scene->CreateNode(name, &node);
        drawn.AddComponent<MeshHolder>().SetMesh(std::shared_ptr<const Mesh>(std::move(mesh)));
        MeshRenderer& renderer = drawn.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(std::move(material));
        renderer.SetCastShadows(batch.surface.castShadows);
    }
}

}  // namespace engine
