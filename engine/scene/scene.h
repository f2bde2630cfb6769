// The live scene: its root nodes, the lifecycle calls of their components, and the structural
// operations (create, instantiate, duplicate, destroy). Structural changes made while the frame
// runs take effect at once, except Destroy, which takes effect at the end of the frame
// (FlushDestroyed); components added during a frame get their Start in the next frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scene_node.h"

namespace engine {

class Time;

class Scene {
public:
    Scene(const Time& time, std::string name = {}, int buildIndex = 0);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys every node at once; their destruction calls run.
    ~Scene();

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    void SetIdentity(std::string name, int buildIndex);
    const Time& GetTime() const { return _time; }
    RoutineScheduler& Routines() { return _routines; }
    const RoutineScheduler& Routines() const { return _routines; }

    // --- structure ---
    SceneNode& CreateNode(std::string name = {}, SceneNode* parent = nullptr);
    // Moves a node built outside any scene (a loader's work) into this one and wakes its
    // components in hierarchy order.
    SceneNode& Adopt(std::unique_ptr<SceneNode> node, SceneNode* parent = nullptr);
    // Moves several new roots in at once (a loaded scene): all of them are in the scene before
    // the first wake runs, and they wake in the order given.
    void AdoptRoots(std::vector<std::unique_ptr<SceneNode>> roots);
    // Copies `source` (a template or a live node) with its whole hierarchy, component fields and
    // state; references inside the copy are remapped to the copy. Without a parent the copy is a
    // root at the source's world placement; with one, it keeps the source's local placement.
    SceneNode& Instantiate(const SceneNode& source, SceneNode* parent = nullptr);
    // As above, returning the copy of `source`.
    template <class T>
    T& Instantiate(const T& source, SceneNode* parent = nullptr);
    // The copy Instantiate makes, before it joins a scene: the whole tree with its components'
    // fields and state, references inside it remapped to the copy, local placement kept. It
    // belongs to no scene, so nothing in it wakes until it is adopted.
    static std::unique_ptr<SceneNode> CopyTree(const SceneNode& source);

    // At the end of the frame.
    void Destroy(SceneNode& node);
    void Destroy(Component& component);
    // At once: destruction calls run before this returns.
    void DestroyImmediate(SceneNode& node);
    void DestroyImmediate(Component& component);
    // Keeps a root node (or the root above it) when another scene is loaded.
    void MarkSurviveSceneLoads(SceneNode& node);
    bool SurvivesSceneLoads(const SceneNode& node) const;
    // Destroys at once every root that is not marked to survive (used when loading a scene),
    // the last root first.
    void DestroyAllButSurvivors();
    // Destroys every root at once, survivors too (shutting down), the last root first. Either
    // takes time in proportion to the number of nodes.
    void DestroyAll();

    size_t RootCount() const { return _roots.size(); }
    SceneNode& Root(size_t index) const { return *_roots[index]; }
    // A node by '/'-separated path of names from the roots ("Factory/Body/Arm").
    SceneNode* FindNode(std::string_view path) const;

    // --- queries over active nodes (inactive ones are skipped with their subtrees) ---
    template <class T>
    T* FindFirst() const;
    template <class T>
    size_t Count() const;
    template <class T>
    void FindAll(std::vector<T*>& out) const;

    // --- the frame's calls, in the order the frame loop makes them ---
    void RunFixedUpdate();
    void RunStart();
    void RunUpdate();
    void RunRoutines() { _routines.Resume(); }
    void RunLateUpdate();
    void FlushDestroyed();

private:
    friend class SceneNode;
    friend class Component;

    void Register(Component& component);
    void Unregister(Component& component);
    // Makes the subtree part of this scene and lists its components in hierarchy order.
    void Enter(SceneNode& node, std::vector<Ref<Component>>& components);
    void Wake(const std::vector<Ref<Component>>& components);
    // The node's slot in its parent's children or the roots.
    std::vector<std::unique_ptr<SceneNode>>& SiblingsOf(SceneNode& node);
    static std::unique_ptr<SceneNode> CopyHierarchy(const SceneNode& source, RefRemap& remap);
    template <class Visit>
    void ForEachActiveComponent(const Visit& visit) const;

    const Time& _time;
    std::string _name;
    int _buildIndex = 0;
    std::vector<std::unique_ptr<SceneNode>> _roots;
    RoutineScheduler _routines;
    // Every awake component, in wake order; destroyed ones leave a null until the end of frame.
    std::vector<Component*> _components;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<SceneNode>> _pendingNodeDestroy;
    std::vector<Ref<Component>> _pendingComponentDestroy;
    bool _hasNullComponents = false;
};

template <class Visit>
void Scene::ForEachActiveComponent(const Visit& visit) const {
    struct Walker {
        const Visit& visit;
        bool Walk(const SceneNode& node) const {
            if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) {
                return true;
            }
            for (size_t i = 0; i < node.ComponentCount(); ++i) {
                if (!visit(node.ComponentAt(i))) {
                    return false;
                }
            }
            for (size_t i = 0; i < node.ChildCount(); ++i) {
                if (!Walk(node.Child(i))) {
                    return false;
                }
            }
            return true;
        }
    };
    Walker walker{visit};
    for (const auto& root : _roots) {
        if (!walker.Walk(*root)) {
            return;
        }
    }
}

template <class T>
T* Scene::FindFirst() const {
    T* found = nullptr;
    ForEachActiveComponent([&found](Component& component) {
        found = dynamic_cast<T*>(&component);
        return found == nullptr;
    });
    return found;
}

template <class T>
size_t Scene::Count() const {
    size_t count = 0;
    ForEachActiveComponent([&count](Component& component) {
        count += dynamic_cast<T*>(&component) != nullptr ? 1 : 0;
        return true;
    });
    return count;
}

template <class T>
void Scene::FindAll(std::vector<T*>& out) const {
    ForEachActiveComponent([&out](Component& component) {
        if (auto* typed = dynamic_cast<T*>(&component)) {
            out.push_back(typed);
        }
        return true;
    });
}

template <class T>
T& Scene::Instantiate(const T& source, SceneNode* parent) {
    // The copy keeps the order of components, so the copy of `source` sits at the same index.
    const SceneNode& sourceNode = source.Node();
    size_t index = 0;
    while (&sourceNode.ComponentAt(index) != &source) {
        ++index;
    }
    SceneNode& copy = Instantiate(sourceNode, parent);
    return static_cast<T&>(copy.ComponentAt(index));
}

}  // namespace engine
