// A set of clip replacements for an Animator: every state whose clip is named `original` plays
// the replacement instead, with the controller's transitions and parameters unchanged (so one
// arm controller serves every car body, each body bringing its own clips).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AnimationClip;

class AnimatorOverrides {
public:
    // Replaces the clip named `original`; a null replacement removes the override. Setting the
    // same name again replaces the earlier entry.
    void Set(std::string_view original, std::shared_ptr<const AnimationClip> replacement);
    // The replacement for the clip named `original`, or null.
    const std::shared_ptr<const AnimationClip>* Find(std::string_view original) const;
    bool Empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }

private:
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> _entries;
};

}  // namespace engine
