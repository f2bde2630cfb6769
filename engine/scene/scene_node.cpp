/*
 * Keeps a tree in which each node owns its children and components and caches its activity in the
 * hierarchy and its world matrix. Changes of activity or parent end in UpdateHierarchyActivity,
 * which settles the flags downward and then calls the affected components. The local placement is
 * what is stored: world values are derived from it through the parents, and a world value being
 * set is first converted to a local one. A node outside a scene keeps its structure and placement
 * but wakes no components.
 */
#include "engine/scene/scene_node.h"

#include <algorithm>
#include <cassert>

#include "engine/core/scratch_vector.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace engine {

SceneNode::SceneNode(std::string name) : _name(std::move(name)) {}

SceneNode::~SceneNode() {
    // Children and components go first, while this node is still whole.
    _children.clear();
    _components.clear();
}

// --- activity ---

void SceneNode::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    // A root has no parent to hide it, so it counts as having an active one.
    UpdateHierarchyActivity(_parent == nullptr || _parent->_activeInHierarchy);
}

void SceneNode::UpdateHierarchyActivity(bool parentActive) {
    if (_scene == nullptr) {
        return;
    }
    // First settle the flags of the whole subtree, then make the calls, so that a component
    // reacting to its activation sees a consistent hierarchy.
    // The list is borrowed, so that showing and hiding pooled objects allocates nothing.
    ScratchVector<Ref<Component>> changed;
    // Parents must be visited before their children, because each node reads the flag its parent
    // has just been given. The top node takes parentActive instead.
    ForEachInSubtree([&changed, this, parentActive](SceneNode& node) {
        const bool above = &node == this ? parentActive : node._parent->_activeInHierarchy;
        const bool now = above && node._activeSelf && !node._destroying;
        // Components are listed only where the flag flips: hiding a parent does not disable again
        // a child that was already inactive by itself.
        if (now != node._activeInHierarchy) {
            node._activeInHierarchy = now;
            for (const auto& component : node._components) {
                changed->emplace_back(component.get());
            }
        }
    });
    // An earlier call in this loop may destroy a later component, hence the weak references.
    for (const Ref<Component>& ref : *changed) {
        Component* component = ref.Get();
        if (component == nullptr) {
            continue;
        }
        // The flag is read again here, since a component called earlier may have switched the node
        // back.
        if (component->_node->_activeInHierarchy) {
            WakeComponent(*component);
        } else {
            component->RunDisable();
        }
    }
}

void SceneNode::WakeComponent(Component& component) {
    const Ref<Component> alive(component);
    if (!component._awake) {
        component.RunAwake();
    }
    // Its wake may have destroyed it at once.
    if (alive && component.IsActiveAndEnabled()) {
        component.RunEnable();
    }
}

// --- hierarchy ---

void SceneNode::SetParent(SceneNode* parent, bool keepWorldPlacement) {
    if (parent == _parent) {
        return;
    }
    assert((parent == nullptr || !parent->IsDescendantOf(*this)) &&
           "SceneNode::SetParent: a node cannot become its own descendant");
    assert((parent == nullptr || parent->_scene == _scene) &&
           "SceneNode::SetParent: parent and child must be in the same scene");
    // Read before relinking, because these getters walk the old parent chain.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    std::unique_ptr<SceneNode> self;
    std::vector<std::unique_ptr<SceneNode>>* siblings =
        _parent != nullptr ? &_parent->_children : nullptr;
    if (siblings == nullptr && _scene != nullptr) {
        siblings = &_scene->_roots;
    }
    if (siblings != nullptr) {
        auto found = std::find_if(siblings->begin(), siblings->end(),
                                  [this](const auto& sibling) { return sibling.get() == this; });
        assert(found != siblings->end());
        // Taken out before the erase, which would otherwise destroy this node in the middle of its
        // own method.
        self = std::move(*found);
        siblings->erase(found);
    } else {
        // A template root without a scene is owned by whoever made it; it cannot be re-parented.
        assert(false && "SceneNode::SetParent: the node has no owner to move it from");
        return;
    }
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(std::move(self));
    } else {
        _scene->_roots.push_back(std::move(self));
    }
    if (keepWorldPlacement) {
        // The new parent is already in place, and the setters convert through it. A world scale of
        // 6 under a parent scale of 2 becomes a local scale of 3.
        SetPositionAndRotation(worldPosition, worldRotation);
        const Vec3 parentScale = parent != nullptr ? parent->LossyScale() : VEC3_ONE;
        SetLocalScale(worldScale / parentScale);
    } else {
        // The local values stay as they are, so the node moves with its new parent and the cached
        // world matrices are stale.
        MarkTransformDirty();
    }
    UpdateHierarchyActivity(parent == nullptr || parent->_activeInHierarchy);
}

SceneNode& SceneNode::AddChild(std::unique_ptr<SceneNode> child) {
    assert(child && child->_scene == nullptr && child->_parent == nullptr &&
           "SceneNode::AddChild: the child already belongs somewhere");
    if (_scene != nullptr) {
        return _scene->Adopt(std::move(child), this);
    }
    SceneNode& added = *child;
    added._parent = this;
    added.MarkTransformDirty();
    _children.push_back(std::move(child));
    return added;
}

// Follows the path one name at a time. Empty names and "." stay at the current node, so
// "Body//Arm" equals "Body/Arm" and an empty path gives this node. Among children of the same name
// the first wins; a missing name ends the search with null.
SceneNode* SceneNode::Find(std::string_view path) const {
    const SceneNode* node = this;
    while (!path.empty() && node != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        const SceneNode* next = nullptr;
        for (const auto& child : node->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        node = next;
    }
    return const_cast<SceneNode*>(node);
}

bool SceneNode::IsDescendantOf(const SceneNode& ancestor) const {
    for (const SceneNode* node = _parent; node != nullptr; node = node->_parent) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

// --- transform ---

void SceneNode::MarkSubtreeDirty() {
    _worldDirty = true;
    for (const auto& child : _children) {
        child->MarkTransformDirty();
    }
}

Vec3 SceneNode::LocalEulerAngles() const {
    return EulerFromQuat(_localRotation);
}

void SceneNode::SetLocalEulerAngles(Vec3 degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}

// Recomputed on demand. Asking the parent first cleans the chain above, so a clean node has clean
// ancestors; a change must therefore mark the whole subtree, or descendants would return old
// matrices.
const Mat4& SceneNode::LocalToWorld() const {
    if (_worldDirty) {
        Mat4 local = glm::mat4_cast(_localRotation);
        // Scaling the columns of the rotation applies scale first, then rotation, then position.
        // Without rotation, scale 2 and position (5, 0, 0) take the point (1, 0, 0) to (7, 0, 0).
        local[0] *= _localScale.x;
        local[1] *= _localScale.y;
        local[2] *= _localScale.z;
        local[3] = Vec4(_localPosition, 1.0f);
        _localToWorld = _parent != nullptr ? _parent->LocalToWorld() * local : local;
        _worldDirty = false;
    }
    return _localToWorld;
}

// Inverted anew on every call; keep the result when converting many points.
Mat4 SceneNode::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 SceneNode::Position() const {
    if (_parent == nullptr) {
        return _localPosition;
    }
    return Vec3(LocalToWorld()[3]);
}

void SceneNode::SetPosition(Vec3 position) {
    SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(position) : position);
}

// Multiplies the local rotations up to the root instead of reading the matrix, whose columns also
// carry scale.
Quat SceneNode::Rotation() const {
    Quat rotation = _localRotation;
    for (const SceneNode* node = _parent; node != nullptr; node = node->_parent) {
        rotation = node->_localRotation * rotation;
    }
    return rotation;
}

void SceneNode::SetRotation(Quat rotation) {
    if (_parent == nullptr) {
        SetLocalRotation(rotation);
        return;
    }
    // World rotation is parent times local, so the parent's inverse goes on the left. With a
    // parent turned 90 degrees and a target of 120 about the same axis, the local rotation is 30.
    SetLocalRotation(glm::inverse(_parent->Rotation()) * rotation);
}

void SceneNode::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 SceneNode::EulerAngles() const {
    return EulerFromQuat(Rotation());
}

void SceneNode::SetEulerAngles(Vec3 degrees) {
    SetRotation(QuatFromEuler(degrees));
}

// The product of the local scales, ignoring rotation: exact for uniform scales, but an
// approximation when a rotated node sits under a non-uniformly scaled parent.
Vec3 SceneNode::LossyScale() const {
    Vec3 scale = _localScale;
    for (const SceneNode* node = _parent; node != nullptr; node = node->_parent) {
        scale *= node->_localScale;
    }
    return scale;
}

void SceneNode::LookAt(Vec3 target, Vec3 up) {
    SetRotation(LookRotation(target - Position(), up));
}

Vec3 SceneNode::TransformPoint(Vec3 localPoint) const {
    return Vec3(LocalToWorld() * Vec4(localPoint, 1.0f));
}

Vec3 SceneNode::InverseTransformPoint(Vec3 worldPoint) const {
    return Vec3(WorldToLocal() * Vec4(worldPoint, 1.0f));
}

// --- components ---

Component& SceneNode::AttachComponent(std::unique_ptr<Component> component,
                                      const ComponentType& type) {
    assert(component && component->_node == nullptr &&
           "SceneNode::AttachComponent: the component already has a node");
    Component& attached = *component;
    // Node and type are set before the wake, which may already use them. The reference survives
    // growth of the list, as that moves the pointers and not the components.
    attached._node = this;
    attached._type = &type;
    _components.push_back(std::move(component));
    // On an inactive node the wake is left to UpdateHierarchyActivity, when the node becomes
    // active.
    if (_scene != nullptr && _activeInHierarchy && !_destroying) {
        WakeComponent(attached);
    }
    return attached;
}

}  // namespace engine
