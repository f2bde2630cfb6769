/*
 * Keeps one static pointer to the lighting enabled last; only that instance clears it.
 */
#include "engine/render/scene_lighting.h"

namespace engine {

void SceneLighting::OnEnable() {
    _current = this;
}

void SceneLighting::OnDisable() {
    if (_current == this) {
        _current = nullptr;
    }
}

void SceneLighting::OnDestroy() {
    OnDisable();
}

}  // namespace engine
