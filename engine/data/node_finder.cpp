/*
 * Walks a path one name at a time from a starting node. Narrow nodes are searched directly; a wide
 * one gets a name index on its first lookup, which serves later lookups until Forget drops it.
 */
#include "engine/data/node_finder.h"

#include "engine/scene/scene_node.h"

namespace engine {

SceneNode* NodeFinder::Find(const SceneNode& from, std::string_view path) {
    const SceneNode* node = &from;
    while (!path.empty() && node != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (!name.empty() && name != ".") {
            node = Child(*node, name);
        }
    }
    return const_cast<SceneNode*>(node);
}

SceneNode* NodeFinder::Child(const SceneNode& node, std::string_view name) {
    const size_t count = node.ChildCount();
    if (count < INDEXED_FROM) {
        for (size_t i = 0; i < count; ++i) {
            if (node.Child(i).Name() == name) {
                return &node.Child(i);
            }
        }
        return nullptr;
    }
    auto [index, made] = _indexes.try_emplace(&node);
    if (made) {
        index->second.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            // try_emplace keeps the first child of a repeated name, as the direct search does. The
            // keys are views of the names, so a child renamed later needs a Forget on this node.
            index->second.try_emplace(node.Child(i).Name(), &node.Child(i));
        }
    }
    const auto found = index->second.find(name);
    return found != index->second.end() ? found->second : nullptr;
}

}  // namespace engine
