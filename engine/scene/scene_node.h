// An object of the scene: a name, a layer, a tag, an active flag, a transform and the components
// attached to it. Nodes own their children and their components. A node that belongs to no scene
// is a template: its components never wake, and it is only ever copied.
//
// Transform: local position, rotation and scale relative to the parent; world values are derived
// and cached. Setting a world value converts it into the parent's space.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/types.h"

namespace engine {

class Component;
class Scene;
struct ComponentType;

class SceneNode final : public Object {
public:
    explicit SceneNode(std::string name = {});
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;
    ~SceneNode() override;

    // --- identity ---
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // The scene the node lives in, or null for a template.
    Scene* GetScene() const { return _scene; }
    bool IsBeingDestroyed() const { return _destroying; }

    // --- activity ---
    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Wakes, enables or disables the components of the subtree whose activity changes, and stops
    // the timed routines of components that go inactive.
    void SetActive(bool active);

    // --- hierarchy ---
    SceneNode* Parent() const { return _parent; }
    // Moves the node under `parent` (null: to the scene's roots). `keepWorldPlacement` keeps the
    // world position, rotation and scale; otherwise the local values stay.
    void SetParent(SceneNode* parent, bool keepWorldPlacement = true);
    // Adds `child` (a tree of its own, in no scene) as the last child. Under a node of a scene the
    // child joins the scene and wakes (Scene::Adopt); under a template it stays asleep. This is how
    // loaders assemble templates outside any scene.
    SceneNode& AddChild(std::unique_ptr<SceneNode> child);
    size_t ChildCount() const { return _children.size(); }
    SceneNode& Child(size_t index) const { return *_children[index]; }
    // A descendant by a '/'-separated path of names ("Arm/Hand"); null when there is none.
    SceneNode* Find(std::string_view path) const;
    bool IsDescendantOf(const SceneNode& ancestor) const;
    // Calls `visit(SceneNode&)` on this node and every descendant, parents before children.
    template <class Visit>
    void ForEachInSubtree(const Visit& visit);

    // --- transform ---
    // Inline: animators and tweens set thousands of these a frame.
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position) {
        _localPosition = position;
        MarkTransformDirty();
    }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat rotation) {
        _localRotation = glm::normalize(rotation);
        MarkTransformDirty();
    }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale) {
        _localScale = scale;
        MarkTransformDirty();
    }
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    void SetPositionAndRotation(Vec3 position, Quat rotation);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    // The product of the scales down the hierarchy (exact without rotated, non-uniform parents).
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * VEC3_FORWARD; }
    Vec3 Right() const { return Rotation() * VEC3_RIGHT; }
    Vec3 Up() const { return Rotation() * VEC3_UP; }
    // Turns the node so that +z faces `target`.
    void LookAt(Vec3 target, Vec3 up = VEC3_UP);

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    Vec3 TransformDirection(Vec3 localDirection) const { return Rotation() * localDirection; }

    // --- components ---
    size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(size_t index) const { return *_components[index]; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Depth-first from this node; inactive nodes are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // Attaches a new component. In a live, active hierarchy its wake runs before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Attaches a component made elsewhere (a copy, or one built by a loader) of the given type.
    Component& AttachComponent(std::unique_ptr<Component> component, const ComponentType& type);

private:
    friend class Scene;
    friend class Component;

    // A clean node always has clean ancestors, so a dirty node's subtree is dirty already.
    void MarkTransformDirty() {
        if (!_worldDirty) {
            MarkSubtreeDirty();
        }
    }
    void MarkSubtreeDirty();
    void UpdateHierarchyActivity(bool parentActive);
    void WakeComponent(Component& component);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    bool _destroyPending = false;
    bool _surviveSceneLoads = false;
    Scene* _scene = nullptr;
    SceneNode* _parent = nullptr;
    std::vector<std::unique_ptr<SceneNode>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    Vec3 _localPosition{0.0f};
    Quat _localRotation = QUAT_IDENTITY;
    Vec3 _localScale{1.0f};
    mutable Mat4 _localToWorld{1.0f};
    mutable bool _worldDirty = true;
};

}  // namespace engine

#include "engine/scene/scene_node_inl.h"
