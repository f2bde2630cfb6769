/*
 * Restarts the tween animation on its own object at each enabling, if there is one.
 */
#include "game/ui/pop_on_show.h"

#include "engine/scene/scene_node.h"
#include "engine/tween/tween_animation.h"

namespace game {

void PopOnShow::OnEnable() {
    if (auto* pop = Node().GetComponent<engine::TweenAnimation>()) {
        pop->Restart();
    }
}

}  // namespace game
