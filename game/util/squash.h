// A quick squash and stretch of a node from its rest scale and back: a car as a part lands on it.
// Each Play starts again from the rest scale (taken when the component wakes), so squashes that
// overlap (both wheel arms mounting in one frame) never leave the node squashed.
#pragma once

#include <string_view>

#include "engine/core/unshared.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace game {

class Squash : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Squash";

    template <class V>
    void VisitFields(V& v) {
        v("_squashedScale", _squashedScale);
        v("_seconds", _seconds);
    }

    void Play();
    bool IsPlaying() const;
    engine::Vec3 RestScale() const { return _restScale; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void BackToRest();

    // Of the rest scale, at the deepest of the squash.
    engine::Vec3 _squashedScale{1.08f, 0.86f, 1.08f};
    // Down and back up.
    float _seconds = 0.16f;
    engine::Vec3 _restScale{1.0f};
    engine::Unshared<engine::Tween> _tween;
};

}  // namespace game
