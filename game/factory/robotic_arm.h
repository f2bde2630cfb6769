// A station's robotic arm. Work() fires the animator's "Work" trigger; the work clip then calls,
// as animation events, ShowCurrentPart, MountPart (which raises the part-mounted event with the
// part index) and FinishWork (which raises the work-finished event while IsWorking is still true).
#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_node.h"
#include "game/factory/animation_event.h"
#include "game/factory/assembly_line_stage.h"
#include "game/factory/body_type.h"

namespace game {

class RoboticArm : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr std::string_view TYPE_NAME = "RoboticArm";
    static constexpr std::string_view WORK_TRIGGER = "Work";
    // The operations the work clip calls as animation events.
    static constexpr std::string_view SHOW_CURRENT_PART_EVENT = "ShowCurrentPart";
    static constexpr std::string_view MOUNT_PART_EVENT = "MountPart";
    static constexpr std::string_view HIDE_CURRENT_PART_EVENT = "HideCurrentPart";
    static constexpr std::string_view FINISH_WORK_EVENT = "FinishWork";

    template <class V>
    void VisitFields(V& v) {
        v("_parts", _parts);
    }

    // Raised with the part index when the part leaves the arm for the car.
    AnimationEvent& OnPartAssemblyDone() { return _onPartAssemblyDone; }
    // Raised when the work cycle ends.
    engine::Event<>& OnWorkFinished() { return _onWorkFinished; }

    bool IsWorking() const { return _isWorking; }
    void SetupMachine(int selectedPartIndex) { _currentPartIndex = selectedPartIndex; }
    void Work();
    void ShowCurrentPart();
    void MountPart();
    void HideCurrentPart();
    void FinishWork();
    // Plays the override set that GameManager holds for this body at this stage; without one
    // the animator keeps what it has.
    void OverrideAnimationBaseOnCarType(BodyType carType, AssemblyLineStage assemblyLineStage);
    // Replaces the animator's clips by the clips of the same names in the animation file
    // `overrideSetFile` (relative to the assets folder); clips the file lacks go back to the
    // controller's own. A file that cannot be read changes nothing.
    void ApplyAnimationOverrideSet(std::string_view overrideSetFile);

    bool OnAnimationEvent(std::string_view name, const engine::AnimationEventArgs& args) override;

protected:
    void Awake() override;

private:
    static int WorkTrigger();
    void SetCurrentPartActive(bool active) const;

    std::vector<engine::Ref<engine::SceneNode>> _parts;
    AnimationEvent _onPartAssemblyDone;
    engine::Event<> _onWorkFinished;
    bool _isWorking = false;
    engine::Ref<engine::Animator> _animator;
    int _currentPartIndex = 0;
};

}  // namespace game
