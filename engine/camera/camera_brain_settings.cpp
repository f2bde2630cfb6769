// CameraBrainSettings: authored brain settings applied when the component is enabled.
#include "engine/camera/camera_brain_settings.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_node.h"

namespace engine {

// Pushes the authored blend time to the current camera brain at the moment the component is
// enabled. A brain made current later does not get the value until the component is enabled again.
void CameraBrainSettings::OnEnable() {
    CameraBrain* brain = CameraBrain::Current();
    if (brain == nullptr) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("CameraBrainSettings on node '" + Node().Name() +
                         "': no camera brain is current; the settings are not applied");
        }
        return;
    }
    // Written as a negated comparison so that NaN takes this branch too.
    if (!(_defaultBlendTime >= 0.0f)) {
        Log::Warning("CameraBrainSettings on node '" + Node().Name() + "': defaultBlendTime " +
                     std::to_string(_defaultBlendTime) + " is negative; 0 (cut) is used");
    }
    brain->SetDefaultBlendTime(_defaultBlendTime >= 0.0f ? _defaultBlendTime : 0.0f);
}

}  // namespace engine
