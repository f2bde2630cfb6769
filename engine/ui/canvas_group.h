// Fades and switches off a whole piece of the interface: the node holding it and everything below.
//   alpha           multiplies the colour alpha of every element there when drawn (groups inside
//                   groups multiply). Alone it does not stop touches: a faded-out panel that
//                   should let touches through also turns blocksRaycasts off.
//   interactable    false: the buttons there take no press and give no click (they still cover
//                   what is behind them).
//   blocksRaycasts  false: pointers pass through the elements there as if they were not on
//                   screen, to the canvases below or the 3D scene.
// A group that is not active and enabled has no effect. UiTweens::Fade tweens the alpha.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace engine {

class SceneNode;

class CanvasGroup : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "CanvasGroup";

    template <class V>
    void VisitFields(V& v) {
        v("alpha", _alpha);
        v("interactable", _interactable);
        v("blocksRaycasts", _blocksRaycasts);
    }

    // 0 (invisible) to 1 (as the elements' colours say); values outside read as the nearer end.
    float Alpha() const;
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocksRaycasts) { _blocksRaycasts = blocksRaycasts; }

    // The product of the alphas of the active, enabled groups on `node` itself (1 without any).
    // Walking down the hierarchy and multiplying gives an element's alpha.
    static float AlphaOn(const SceneNode& node);
    // False when an active, enabled group on `node` itself lets pointers through.
    static bool BlocksRaycastsOn(const SceneNode& node);
    // False when an active, enabled group on `node` or an ancestor is not interactable.
    static bool AllowsInteraction(const SceneNode& node);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
