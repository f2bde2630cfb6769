// The authored settings of the camera brain, usually on the main camera's node. When enabled it
// hands them to CameraBrain::Current() (without one it logs once). The last one enabled wins.
#pragma once

#include <string_view>

#include "engine/camera/camera_brain.h"
#include "engine/scene/component.h"

namespace engine {

class CameraBrainSettings : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "CameraBrainSettings";

    CameraBrainSettings() = default;
    CameraBrainSettings(const CameraBrainSettings&) = default;

    template <class V>
    void VisitFields(V& v) {
        v("defaultBlendTime", _defaultBlendTime);
    }

protected:
    void OnEnable() override;

private:
    // Seconds; 0 cuts.
    float _defaultBlendTime = CameraBrain::DEFAULT_BLEND_TIME;
};

}  // namespace engine
