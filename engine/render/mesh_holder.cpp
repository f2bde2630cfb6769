// MeshHolder: a name resolved through the current MeshLibrary.
#include "engine/render/mesh_holder.h"

#include "engine/core/log.h"
#include "engine/render/mesh_library.h"
#include "engine/scene/scene_node.h"

namespace engine {

// Keeps a mesh name and the shared mesh it stands for. Waking looks the name up only when no mesh
// is set, so one swapped in earlier survives; SetMesh with a name replaces the mesh at once
// through the same Resolve.
void MeshHolder::Awake() {
    if (_mesh == nullptr) {
        Resolve();
    }
}

void MeshHolder::SetMesh(std::string_view nameOrPath) {
    // Swapping back and forth between a few names (damage levels) reuses the name's storage, and
    // the mesh already shown is kept.
    if (_mesh != nullptr && _meshName == nameOrPath) {
        return;
    }
    _meshName.assign(nameOrPath);
    Resolve();
}

void MeshHolder::SetMesh(std::shared_ptr<const Mesh> mesh) {
    // The name is read back from `_mesh` because `mesh` may be null or already moved from.
    _mesh = mesh != nullptr ? std::move(mesh) : MeshLibrary::EmptyMesh();
    _meshName = _mesh->name;
}

const Mesh& MeshHolder::GetMesh() const {
    return _mesh != nullptr ? *_mesh : *MeshLibrary::EmptyMesh();
}

void MeshHolder::Resolve() {
    if (_meshName.empty()) {
        _mesh = MeshLibrary::EmptyMesh();
        return;
    }
    MeshLibrary* library = MeshLibrary::Current();
    if (library == nullptr) {
        // One flag for all holders, so the log names only the first node affected.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("MeshHolder on node '" + Node().Name() +
                         "': no mesh library is current; '" + _meshName +
                         "' and later meshes stay empty");
        }
        _mesh = MeshLibrary::EmptyMesh();
        return;
    }
    _mesh = library->Get(_meshName);
}

}  // namespace engine
