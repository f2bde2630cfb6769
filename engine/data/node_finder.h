// Finds nodes by path for a loader, as SceneNode::Find does (the first child of each name, "" and
// "." parts skipped), but indexes the children of wide nodes by name, so that a file of many
// references into a node of many children loads in time proportional to its size.
#pragma once

#include <string_view>
#include <unordered_map>

namespace engine {

class SceneNode;

class NodeFinder {
public:
    // The node `path` leads to from `from`, or null.
    SceneNode* Find(const SceneNode& from, std::string_view path);
    // The first child of `node` named `name`, or null.
    SceneNode* Child(const SceneNode& node, std::string_view name);
    // `node` has new children: its index is made again when next needed.
    void Forget(const SceneNode& node) { _indexes.erase(&node); }

private:
    // Below this many children a node is searched child by child.
    static constexpr size_t INDEXED_FROM = 32;

    std::unordered_map<const SceneNode*, std::unordered_map<std::string_view, SceneNode*>> _indexes;
};

}  // namespace engine
