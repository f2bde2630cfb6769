// The mesh a node shows. Authored data names it by string (a primitive, a name added to the
// MeshLibrary, or an OBJ path under the assets folder); the holder resolves it through
// MeshLibrary::Current() when it wakes, and at once when the game swaps it with SetMesh.
// Without a current library it logs once and holds the empty mesh.
//
// Copies (instantiate, duplicate) keep the name and the mesh already resolved; a holder that has
// none resolves its name when it wakes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

class MeshHolder : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "MeshHolder";

    MeshHolder() = default;
    MeshHolder(const MeshHolder&) = default;

    template <class V>
    void VisitFields(V& v) {
        v("mesh", _meshName);
    }

    // Swaps the mesh for the one `nameOrPath` names (failures give the empty mesh, see
    // MeshLibrary). Takes effect at once, awake or not.
    void SetMesh(std::string_view nameOrPath);
    // Swaps in a mesh made in code; it is shared, not copied. Null means the empty mesh.
    void SetMesh(std::shared_ptr<const Mesh> mesh);

    // Lets go of the mesh but keeps its name (a part drawn by a merged copy of it): nothing is
    // shown until the mesh is set again; a copy made after this resolves the name when it wakes.
    void LetGo() { _mesh = nullptr; }

    // The current mesh; the empty mesh before it is resolved. Valid until the next SetMesh.
    const Mesh& GetMesh() const;
    const std::shared_ptr<const Mesh>& SharedMesh() const { return _mesh; }
    // What authored data or the last SetMesh named (a code-made mesh's own name).
    const std::string& MeshName() const { return _meshName; }

protected:
    void Awake() override;

private:
    void Resolve();

    std::string _meshName;
    std::shared_ptr<const Mesh> _mesh;
};

}  // namespace engine
