// Merges the meshes of a subtree that never move or change into a few meshes, so that props
// drawn one by one (a pile of crates, a shelf of cans, the pieces of a wall) cost one draw, and
// one shadow draw, instead of one per mesh and material.
//
// When it starts, every mesh below its node that is drawn with a plain material (opaque, no
// texture) and whose node and ancestors up to this one carry nothing but their mesh (no
// animation, tween or game logic that could move or swap it) is merged, in this node's space,
// into one mesh per kind of surface: the material's colour goes into the vertex colours, so
// materials that differ only in colour share a draw; those that differ in shading or emission,
// or in whether they cast shadows, get meshes of their own. The merged meshes are drawn by new
// children of this node; the merged parts keep their nodes (code and tests still find them by
// name) and their meshes' names, with their renderers disabled and their meshes let go
// (MeshHolder::LetGo: a level's scenery files are freed with their last user), so re-enabling
// one draws nothing until its mesh is set again. Meshes named in "leaveOut" are not merged.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class StaticMeshGroup : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "StaticMeshGroup";
    // The children that draw the merged meshes are named after this, with a number.
    static constexpr std::string_view MERGED_NODE_NAME = "(merged)";

    StaticMeshGroup() = default;
    StaticMeshGroup(const StaticMeshGroup&) = default;

    template <class V>
    void VisitFields(V& v) {
        v("leaveOut", _leaveOut);
    }

    // Meshes, by name, to leave out of the merge (before it starts).
    void SetLeaveOut(std::vector<std::string> names) { _leaveOut = std::move(names); }
    // The meshes merged when it started (0 before).
    int MergedParts() const { return _mergedParts; }

protected:
    void Start() override;

private:
    // Meshes (by the name their holders give) left to draw on their own: one whose faces lie
    // level with another's (a crate's top under its boards' top) shows whichever wins by the
    // last bit of depth, which merging would change.
    std::vector<std::string> _leaveOut;
    int _mergedParts = 0;
};

}  // namespace engine
