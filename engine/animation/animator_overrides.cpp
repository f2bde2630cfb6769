// Clip replacement sets.
#include "engine/animation/animator_overrides.h"

#include <algorithm>

namespace engine {

void AnimatorOverrides::Set(std::string_view original,
                            std::shared_ptr<const AnimationClip> replacement) {
    auto found = std::find_if(_entries.begin(), _entries.end(),
                              [original](const auto& entry) { return entry.first == original; });
    // Handled before anything is stored, so no entry ever holds a null clip; removing a name that
    // was not set does nothing.
    if (!replacement) {
        if (found != _entries.end()) {
            _entries.erase(found);
        }
        return;
    }
    if (found != _entries.end()) {
        found->second = std::move(replacement);
    } else {
        _entries.emplace_back(std::string(original), std::move(replacement));
    }
}

// The pointer leads into the entry list itself, so it holds only until the next Set or Clear.
// Callers that keep the clip longer copy the shared_ptr.
const std::shared_ptr<const AnimationClip>* AnimatorOverrides::Find(
    std::string_view original) const {
    for (const auto& entry : _entries) {
        if (entry.first == original) {
            return &entry.second;
        }
    }
    return nullptr;
}

}  // namespace engine
