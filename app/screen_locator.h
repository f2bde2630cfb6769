// Where scene objects and UI elements are on the screen, for touches aimed at them: a 3D object
// is projected through the main camera (at its collider's centre, where a tap's ray finds it,
// or at its node's position when it has none), a UI element is the centre of its rectangle as
// the last layout pass placed it. Nodes are named by their '/'-separated path of names from a
// root of the scene ("Factory/BodyStation/Buttons/Part0").
#pragma once

#include <optional>
#include <string>

#include "app/touch_event.h"
#include "engine/math/types.h"

namespace engine {
class Scene;
class SceneNode;
}  // namespace engine

namespace app {

class ScreenLocator {
public:
    // Why a TapObject or TapButton target cannot be aimed at in `scene` ("no object 'X'"), or
    // an empty string when it can.
    static std::string Check(const engine::Scene& scene, TouchKind kind, const std::string& target);
    // The target's screen point now, or nothing with `why` set.
    static std::optional<engine::Vec2> Locate(const engine::Scene& scene, TouchKind kind,
                                              const std::string& target, engine::Vec2 screenSize,
                                              std::string& why);
    // A 3D object's screen point through the main camera, or nothing (no camera, behind it).
    static std::optional<engine::Vec2> ObjectPoint(const engine::SceneNode& node,
                                                   engine::Vec2 screenSize, std::string& why);
    // The centre of a UI element's screen rectangle, or nothing (no rectangle, not laid out).
    static std::optional<engine::Vec2> ElementPoint(const engine::SceneNode& node,
                                                    std::string& why);
};

}  // namespace app
