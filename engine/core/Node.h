#pragma once
// A scene-graph node with a rectangle transform (every node is a UI node: the game is all canvas).
//
// Geometry follows the usual anchored-rectangle model, in canvas units (the 1080 x 1920 reference):
//   rect size     = parent size * (anchorMax - anchorMin) + sizeDelta
//   localPosition = parent rect's min corner + parent size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   own rect      = [-pivot * size, (1 - pivot) * size] around localPosition
//   world         = parent world * translate(localPosition) * rotateZ(localRotation) * scale(localScale)
// A root canvas node's world transform is set by its Canvas (world = canvas-local x 10 / canvas height).
// A node at scale 0 is hidden: it draws nothing and is never hit by a tap.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class Scene;

// 2D affine map (z carried as an offset): p' = (a*x + c*y + tx, b*x + d*y + ty, z + tz).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;  // this after o
    Affine Inverse() const;                   // identity-safe: a singular map inverts to translation only
    static Affine TRS(Vec3 t, float rotationDegrees, Vec3 scale);
};

class Node final : public Object {
  public:
    explicit Node(std::string name = "Node");
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;

    // ---- hierarchy ----
    Node* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    Node* child(int index) const;
    // Child by path "a/b/c"; a segment "name[k]" picks the k-th child of that name in sibling order
    // (0-based). nullptr when any segment is missing. Inactive children are found too.
    Node* Find(std::string_view path) const;
    // Path from the scene root ("Canvas/gamePanel(Clone)/upLvBtn"). Roots (scene root, kept root, a
    // free-standing node) are not part of paths: a root's own path is "" and root.Find("") is the root
    // itself.
    std::string Path() const;
    Node* CreateChild(std::string childName);
    // Moves this node (and ownership) under newParent at the end of its children. worldPositionStays keeps
    // the world position, rotation and scale; otherwise local values are kept. nullptr = the active scene
    // root. The same parent again changes nothing. A root cannot be moved, nor a node under itself (logged
    // errors).
    void SetParent(Node* newParent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Node* ancestor) const;  // true for itself too
    Scene* scene() const { return scene_; }

    // ---- activity ----
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    // ---- rectangle transform (canvas units) ----
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z, counter-clockwise

    Vec2 RectSize() const;
    // RectSize for a parent of this size (a layout that knows it saves the climb up the chain).
    Vec2 RectSizeIn(Vec2 parentSize) const;
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);  // changes anchoredPosition (and z)
    Vec3 position() const;          // world
    void SetPosition(Vec3 world);
    float worldRotation() const;  // sum of the z rotations up the chain, not wrapped to 0..360
    Vec3 lossyScale() const;      // product of the scales up the chain (ignores the skew of rotated parents)
    Affine LocalToWorld() const;
    Vec3 WorldToLocal(Vec3 world) const;  // into this node's local space
    // Corners of the own rect in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // Sets sizeDelta so the rect has this size along one axis (0 = x, 1 = y), whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Set by Canvas on a root canvas node: the map from canvas units to world units.
    void SetRootTransform(const Affine& m) {
        rootTransform_ = m;
        hasRootTransform_ = true;
    }
    bool HasRootTransform() const { return hasRootTransform_; }

    // ---- components ----
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const {
        if constexpr (requires { T::kKind; })
            if (!(componentKinds_ & T::kKind)) return nullptr;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // The kind bits of the live components here, plus kind::Updates while one of them may have an Update: a
    // quick "none here" for the walks.
    uint32_t componentKinds() const { return componentKinds_; }
    // componentKinds of this node and every node below it (active or not): the walks skip a subtree that
    // holds nothing they act on. Kept up to date as components come and go and nodes move.
    uint32_t subtreeKinds() const { return subtreeKinds_; }
    // Moves on whenever a component is added, destroyed, enabled or disabled, or a node is activated,
    // deactivated, moved, reordered or destroyed, anywhere: the frame collects its update list again only
    // then.
    static uint64_t treeVersion() { return treeVersion_; }

    // ---- routines (see Routine.h) ----
    RoutineHandle StartRoutine(RoutineStep step);
    RoutineHandle StartRoutineAfter(Wait first, RoutineStep step);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle h) const;

    // Visits this node and every descendant (pre-order, sibling order).
    void Visit(const std::function<void(Node&)>& fn);

  private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend void Destroy(Node*);
    friend void Destroy(Component*);
    friend Node* Instantiate(const Node&, Node*);

    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentKinds_ = 0;
    uint32_t subtreeKinds_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    bool hasRootTransform_ = false;
    Affine rootTransform_;
    float localZ_ = 0;  // z of localPosition (the rectangle itself is flat)
    static inline uint64_t treeVersion_ = 0;
    static void TreeChanged() { ++treeVersion_; }

    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;  // the point anchoredPosition is measured from, in the parent's space
    Affine ParentToWorld() const;
    void CollectActiveSubtree(std::vector<Node*>& out);  // this, then descendants whose activeSelf is on
    std::unique_ptr<Node> TakeFromParent();
    static std::unique_ptr<Node> CloneTree(const Node& src);

    // This node and its ancestors gain kind bits k (a node or component arrived below them).
    void AddSubtreeKinds(uint32_t k);
    // componentKinds_ again from the components (one left or lost its Update), then the subtree bits upwards.
    void RecountKinds();
    // subtreeKinds_ again from this node and its children, then up the chain while it changes.
    void RefreshSubtreeKinds();

    void SetSceneRecursive(Scene* s);
    void PropagateActive(bool wasActive);  // runs Awake/OnEnable/OnDisable as hierarchy activity changes
    void MarkDestroyedRecursive();
};

// Queues destruction at the end of the frame (phase 9). OnDisable/OnDestroy run at once, and Refs read empty
// at once; the memory is freed at the end of the frame. Destroying twice is harmless. nullptr is ignored. The
// node leaves its parent's children at once (Find no longer sees it, childCount drops): some engines keep it
// listed until the end of the frame, but then every lookup would have to skip the dead.
// A free-standing root (owned by code) gets its callbacks and stays with its owner; a scene root cannot be
// destroyed (logged error).
void Destroy(Node* node);
void Destroy(Component* component);
// Copies a live node (its subtree and copyable components) under parent (nullptr = the active scene root).
// The copy is named "<name>(Clone)". The copy's components then start their own lifecycle (Awake, OnEnable,
// Start). Throws std::logic_error when the original or the parent is destroyed, or no parent is given and no
// scene is loaded.
Node* Instantiate(const Node& original, Node* parent);

}  // namespace eng
