/*
 * Owns a scene's node tree and makes the per-frame calls on its components. Nodes enter through
 * Adopt or AdoptRoots, which settle membership and activity before the first component wakes.
 * Destroy only marks and queues; FlushDestroyed later hands the queue to DestroyImmediate, which
 * makes the destruction calls and then frees. The Run loops walk _components by index: Unregister
 * leaves a null there and FlushDestroyed closes the gaps, so it must not run inside one of those
 * loops. Component code can change the scene during a call, so the wake, start and destroy queues
 * hold Refs.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "engine/core/time.h"
#include "engine/core/work_owner.h"
#include "engine/scene/component_type.h"

namespace engine {

Scene::Scene(const Time& time, std::string name, int buildIndex)
    : _time(time), _name(std::move(name)), _buildIndex(buildIndex), _routines(time) {}

Scene::~Scene() {
    // Members are destroyed in reverse order of declaration, so without this call _routines and
    // _components would be gone before _roots frees its nodes.
    DestroyAll();
}

void Scene::DestroyAll() {
    // Destruction calls may create objects; they go too.
    while (!_roots.empty()) {
        DestroyImmediate(*_roots.back());
    }
}

void Scene::SetIdentity(std::string name, int buildIndex) {
    _name = std::move(name);
    _buildIndex = buildIndex;
}

// --- structure ---

SceneNode& Scene::CreateNode(std::string name, SceneNode* parent) {
    return Adopt(std::make_unique<SceneNode>(std::move(name)), parent);
}

SceneNode& Scene::Adopt(std::unique_ptr<SceneNode> node, SceneNode* parent) {
    assert(node && node->_scene == nullptr && node->_parent == nullptr &&
           "Scene::Adopt: the node already belongs somewhere");
    assert((parent == nullptr || parent->_scene == this) &&
           "Scene::Adopt: the parent is not in this scene");
    SceneNode& adopted = *node;
    // Set before Enter, which reads the parent's activity to work out this node's.
    adopted._parent = parent;
    adopted.MarkTransformDirty();
    if (parent != nullptr) {
        parent->_children.push_back(std::move(node));
    } else {
        _roots.push_back(std::move(node));
    }
    std::vector<Ref<Component>> components;
    Enter(adopted, components);
    Wake(components);
    return adopted;
}

void Scene::AdoptRoots(std::vector<std::unique_ptr<SceneNode>> roots) {
    std::vector<Ref<Component>> components;
    for (auto& root : roots) {
        assert(root && root->_scene == nullptr && root->_parent == nullptr &&
               "Scene::AdoptRoots: the node already belongs somewhere");
        SceneNode& adopted = *root;
        adopted.MarkTransformDirty();
        _roots.push_back(std::move(root));
        Enter(adopted, components);
    }
    Wake(components);
}

void Scene::Enter(SceneNode& node, std::vector<Ref<Component>>& components) {
    // Settle membership and activity of the whole subtree before anything wakes.
    node.ForEachInSubtree([this, &components](SceneNode& each) {
        each._scene = this;
        // Relies on parents being visited before their children, since a child reads the flag its
        // parent has just been given. A node with _activeSelf true under an inactive parent gets
        // false.
        each._activeInHierarchy =
            each._activeSelf && (each._parent == nullptr || each._parent->_activeInHierarchy);
        for (const auto& component : each._components) {
            components.emplace_back(component.get());
        }
    });
}

void Scene::Wake(const std::vector<Ref<Component>>& components) {
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        // An earlier wake may have destroyed this component or switched its node off. One skipped
        // as inactive is woken by UpdateHierarchyActivity when its node turns active.
        if (component != nullptr && component->_node->_activeInHierarchy) {
            component->_node->WakeComponent(*component);
        }
    }
}

std::unique_ptr<SceneNode> Scene::CopyHierarchy(const SceneNode& source, RefRemap& remap) {
    auto copy = std::make_unique<SceneNode>(source._name);
    remap[RemapKey(source.Id())] = copy.get();
    copy->_tag = source._tag;
    copy->_layer = source._layer;
    copy->_activeSelf = source._activeSelf;
    copy->_localPosition = source._localPosition;
    copy->_localRotation = source._localRotation;
    copy->_localScale = source._localScale;
    for (const auto& component : source._components) {
        // An object queued for destruction stays in the tree until FlushDestroyed, so it has to be
        // left out here.
        if (component->_destroyPending) {
            continue;
        }
        const ComponentType* type = component->_type;
        assert(type != nullptr && type->clone != nullptr &&
               "Scene::Instantiate: a component has no registered type to copy it with");
        std::unique_ptr<Component> cloned = type->clone(*component);
        remap[RemapKey(component->Id())] = cloned.get();
        cloned->_node = copy.get();
        copy->_components.push_back(std::move(cloned));
    }
    for (const auto& child : source._children) {
        if (child->_destroyPending) {
            continue;
        }
        std::unique_ptr<SceneNode> childCopy = CopyHierarchy(*child, remap);
        childCopy->_parent = copy.get();
        copy->_children.push_back(std::move(childCopy));
    }
    return copy;
}

std::unique_ptr<SceneNode> Scene::CopyTree(const SceneNode& source) {
    RefRemap remap;
    std::unique_ptr<SceneNode> copy = CopyHierarchy(source, remap);
    // References are rewritten in a second pass because a component may refer to an object copied
    // after it, which is not in the map yet while CopyHierarchy runs.
    copy->ForEachInSubtree([&remap](SceneNode& node) {
        for (const auto& component : node._components) {
            if (component->_type->remapRefs != nullptr) {
                component->_type->remapRefs(*component, remap);
            }
        }
    });
    return copy;
}

SceneNode& Scene::Instantiate(const SceneNode& source, SceneNode* parent) {
    std::unique_ptr<SceneNode> copy = CopyTree(source);
    // A source at local (1, 0, 0) under an unrotated, unscaled parent at (5, 0, 0) gives a root
    // copy at (6, 0, 0). Done before Adopt so that waking components see the final placement.
    if (parent == nullptr && source._parent != nullptr) {
        // A root copy of a nested node stands where the source stands in the world.
        copy->_localPosition = source.Position();
        copy->_localRotation = source.Rotation();
        copy->_localScale = source.LossyScale();
    }
    return Adopt(std::move(copy), parent);
}

std::vector<std::unique_ptr<SceneNode>>& Scene::SiblingsOf(SceneNode& node) {
    return node._parent != nullptr ? node._parent->_children : _roots;
}

void Scene::Destroy(SceneNode& node) {
    if (node._destroyPending || node._destroying) {
        return;
    }
    node._destroyPending = true;
    _pendingNodeDestroy.emplace_back(node);
}

void Scene::Destroy(Component& component) {
    if (component._destroyPending || component._destroying) {
        return;
    }
    component._destroyPending = true;
    _pendingComponentDestroy.emplace_back(component);
}

void Scene::DestroyImmediate(SceneNode& node) {
    // The flag is set on the whole subtree below, so a destruction call that destroys a node of
    // the same subtree returns here and leaves the freeing to the outer call.
    if (node._destroying) {
        return;
    }
    assert(node._scene == this && "Scene::DestroyImmediate: the node is not in this scene");
    std::vector<SceneNode*> subtree;
    node.ForEachInSubtree([&subtree](SceneNode& each) {
        each._destroying = true;
        subtree.push_back(&each);
    });
    // Destruction calls first, parents before children, while the whole subtree still exists.
    for (SceneNode* each : subtree) {
        for (const auto& component : each->_components) {
            component->RunDestroy();
        }
    }
    for (SceneNode* each : subtree) {
        each->_activeInHierarchy = false;
        each->ReleaseIdentity();
    }
    // Searched from the back: a scene is emptied last root first, so each removal is a pop and
    // emptying it takes time in proportion to its size.
    auto& siblings = SiblingsOf(node);
    auto found = std::find_if(siblings.rbegin(), siblings.rend(),
                              [&node](const auto& sibling) { return sibling.get() == &node; });
    assert(found != siblings.rend());
    std::unique_ptr<SceneNode> owned = std::move(*found);
    // A reverse iterator's base() points one past its element, so std::next(found).base() names
    // the found element itself. With three siblings and the last one found, this erases index 2.
    siblings.erase(std::next(found).base());
    owned.reset();
}

void Scene::DestroyImmediate(Component& component) {
    if (component._destroying) {
        return;
    }
    SceneNode& node = component.Node();
    component.RunDestroy();
    // Searched after RunDestroy, since that call can change the list and shift positions. Erasing
    // frees the component, so the reference must not be used afterwards.
    auto found = std::find_if(node._components.begin(), node._components.end(),
                              [&component](const auto& each) { return each.get() == &component; });
    if (found != node._components.end()) {
        node._components.erase(found);
    }
}

void Scene::MarkSurviveSceneLoads(SceneNode& node) {
    SceneNode* root = &node;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    // The mark sits on the root alone, so a node later moved under another root goes by that
    // root's mark.
    root->_surviveSceneLoads = true;
}

bool Scene::SurvivesSceneLoads(const SceneNode& node) const {
    const SceneNode* root = &node;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    return root->_surviveSceneLoads;
}

void Scene::DestroyAllButSurvivors() {
    // Collected first because DestroyImmediate changes _roots. A destruction call may free another
    // root on the list, which leaves its Ref empty; roots created by such calls are not listed and
    // stay.
    std::vector<Ref<SceneNode>> doomed;
    for (const auto& root : _roots) {
        if (!root->_surviveSceneLoads) {
            doomed.emplace_back(root.get());
        }
    }
    // Last root first, as DestroyAll: each one is then found at once behind the survivors.
    for (auto ref = doomed.rbegin(); ref != doomed.rend(); ++ref) {
        if (SceneNode* node = ref->Get()) {
            DestroyImmediate(*node);
        }
    }
}

SceneNode* Scene::FindNode(std::string_view path) const {
    // For "Factory/Body" the slash is at 7, so the root is "Factory" and Find gets "Body". The
    // first root of that name decides: if Find fails there, a later namesake is not tried.
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->_name == rootName) {
            return slash == std::string_view::npos ? root.get()
                                                   : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

// --- frame ---

void Scene::Register(Component& component) {
    component._sceneIndex = static_cast<int>(_components.size());
    _components.push_back(&component);
    _pendingStart.emplace_back(component);
}

void Scene::Unregister(Component& component) {
    if (component._sceneIndex >= 0) {
        // Nulled instead of erased because a Run loop may be in progress: erasing would shift the
        // next component into the current index and it would be skipped.
        _components[static_cast<size_t>(component._sceneIndex)] = nullptr;
        component._sceneIndex = -1;
        _hasNullComponents = true;
    }
}

void Scene::RunFixedUpdate() {
    // The count is fixed up front, so components registered during the pass are left out, and
    // access by index survives a reallocation. The frame makes this pass before RunStart, so
    // _started holds new components back until a later frame.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (component != nullptr && component->_started && component->IsActiveAndEnabled()) {
            const WorkOwner::Scope scope(*component);
            component->FixedUpdate();
        }
    }
}

void Scene::RunStart() {
    // Starts can add components; those get theirs in this same pass. Components that are not
    // active and enabled yet keep waiting.
    std::vector<Ref<Component>> waiting;
    // The size is read again on each turn and entries are taken by index, since Start may grow the
    // list under the loop.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* component = _pendingStart[i].Get();
        if (component == nullptr || component->_started) {
            continue;
        }
        if (!component->IsActiveAndEnabled()) {
            waiting.emplace_back(component);
            continue;
        }
        component->_started = true;
        const WorkOwner::Scope scope(*component);
        component->Start();
    }
    _pendingStart = std::move(waiting);
}

void Scene::RunUpdate() {
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        // Activity is checked right before each call, so a component disabled by an earlier one is
        // skipped in this same pass.
        if (component != nullptr && component->_started && component->IsActiveAndEnabled()) {
            const WorkOwner::Scope scope(*component);
            component->Update();
        }
    }
}

void Scene::RunLateUpdate() {
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        // Components registered during RunUpdate or RunRoutines are listed by now, but they are
        // not started until the next RunStart and so get no LateUpdate this frame.
        if (component != nullptr && component->_started && component->IsActiveAndEnabled()) {
            const WorkOwner::Scope scope(*component);
            component->LateUpdate();
        }
    }
}

void Scene::FlushDestroyed() {
    // Destruction calls may destroy more; keep going until nothing is pending.
    while (!_pendingNodeDestroy.empty() || !_pendingComponentDestroy.empty()) {
        // Moved to a local so that destruction calls can queue more without disturbing the loop;
        // clear() then puts the moved-from vector into a known empty state.
        std::vector<Ref<Component>> components = std::move(_pendingComponentDestroy);
        _pendingComponentDestroy.clear();
        for (const Ref<Component>& ref : components) {
            if (Component* component = ref.Get()) {
                DestroyImmediate(*component);
            }
        }
        std::vector<Ref<SceneNode>> nodes = std::move(_pendingNodeDestroy);
        _pendingNodeDestroy.clear();
        for (const Ref<SceneNode>& ref : nodes) {
            if (SceneNode* node = ref.Get()) {
                DestroyImmediate(*node);
            }
        }
    }
    if (_hasNullComponents) {
        // Wake order is kept. With a null at index 1 of three, the last component moves from 2 to
        // 1, and its _sceneIndex must follow or Unregister would null the wrong entry.
        std::erase(_components, nullptr);
        for (size_t i = 0; i < _components.size(); ++i) {
            _components[i]->_sceneIndex = static_cast<int>(i);
        }
        _hasNullComponents = false;
    }
}

}  // namespace engine
