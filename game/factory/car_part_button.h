// A 3D part button of a workstation. An allowed tap sinks it into its stand, colours it and raises
// OnButtonClicked with its part index; the station then starts its arm.
#pragma once

#include <string>
#include <string_view>

#include "engine/collision/tap_listener.h"
#include "engine/core/event.h"
#include "engine/core/unshared.h"
#include "engine/math/types.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace game {

class Workstation;

class CarPartButton : public engine::Component, public engine::TapListener {
public:
    static constexpr std::string_view TYPE_NAME = "CarPartButton";
    static constexpr float PRESS_TIME = 0.5f;

    template <class V>
    void VisitFields(V& v) {
        v("_partIndex", _partIndex);
        v("_normalColor", _normalColor);
        v("_selectedColor", _selectedColor);
        v("_meshRenderer", _meshRenderer);
    }

    engine::Event<int> OnButtonClicked;

    // Assigns the station and puts the button back: at its initial place, normal material.
    void InitButton(Workstation& workstation);
    int PartIndex() const { return _partIndex; }

    void OnTapped(const engine::TapHit& hit) override;

protected:
    void Awake() override;

private:
    // A tap counts when the button has a station whose part is not chosen yet, the game is
    // assembling, nothing moves or works on the line, and the car waits at this station.
    bool CanAssemblyPart() const;
    void TryAssemblyPart();

    int _partIndex = 0;
    std::string _normalColor;
    std::string _selectedColor;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Vec3 _initialPosition{0.0f};
    engine::Ref<Workstation> _currentWorkstation;
    engine::Unshared<engine::Tween> _press;
};

}  // namespace game
