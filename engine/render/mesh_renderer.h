// Draws the node's MeshHolder mesh with a shared material. Authored data names the material; the
// renderer resolves it through MaterialLibrary::Current() when it wakes and at once when the game
// swaps it with SetSharedMaterial. Without a current library it logs once and uses
// MaterialLibrary::Fallback(). The component's enabled flag says whether it draws.
//
// "Shared" means the Material object is the library's: changing it changes every renderer that
// uses it. Copies keep the material name and the material already resolved.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/scene/component.h"

namespace engine {

class MeshRenderer : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "MeshRenderer";

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    template <class V>
    void VisitFields(V& v) {
        v("material", _materialName);
        v("castShadows", _castShadows);
    }

    // Swaps to the library's material `name` (unknown: the default material, with a warning).
    void SetSharedMaterial(std::string_view name);
    // Swaps to a material held elsewhere (shared, not copied). Null means the fallback material.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // The material drawn with; never null once awake or swapped.
    const std::shared_ptr<Material>& SharedMaterial() const;
    const std::string& MaterialName() const { return _materialName; }

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool castShadows) { _castShadows = castShadows; }

protected:
    void Awake() override;

private:
    void Resolve();

    std::string _materialName{MaterialLibrary::DEFAULT_NAME};
    bool _castShadows = true;
    std::shared_ptr<Material> _material;
};

}  // namespace engine
