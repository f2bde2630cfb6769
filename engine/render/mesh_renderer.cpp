// MeshRenderer: a material name resolved through the current MaterialLibrary.
#include "engine/render/mesh_renderer.h"

#include "engine/core/log.h"
#include "engine/render/material_library.h"
#include "engine/scene/scene_node.h"

namespace engine {

// Keeps a material name and the shared material it stands for. Waking looks the name up only if no
// material is set; SetSharedMaterial with a name does so at once, and with an object it takes the
// name from that object.
void MeshRenderer::Awake() {
    if (_material == nullptr) {
        Resolve();
    }
}

void MeshRenderer::SetSharedMaterial(std::string_view name) {
    _materialName = std::string(name);
    Resolve();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = material != nullptr ? std::move(material) : MaterialLibrary::Fallback();
    _materialName = _material->name;
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    if (_material == nullptr) {
        // The method returns a reference, so the fallback needs storage that outlives the call; a
        // temporary would dangle.
        static const std::shared_ptr<Material> fallback = MaterialLibrary::Fallback();
        return fallback;
    }
    return _material;
}

void MeshRenderer::Resolve() {
    MaterialLibrary* library = MaterialLibrary::Current();
    if (library == nullptr) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("MeshRenderer on node '" + Node().Name() +
                         "': no material library is current; the fallback material is used");
        }
        // `_materialName` is left alone, so it can differ from the name of the material in use.
        _material = MaterialLibrary::Fallback();
        return;
    }
    _material = library->Get(_materialName);
}

}  // namespace engine
