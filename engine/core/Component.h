#pragma once
// Behaviour attached to a node. Lifecycle, as players of the engine expect it:
//   Awake      when added to a node that is active in the hierarchy, else at the node's first activation;
//   OnEnable   each time it becomes enabled on an active node (right after Awake the first time);
//   Start      once, in phase 3 of the first frame after it was created, before its first Update;
//   Update     every frame in phase 3 while enabled on an active node;
//   OnDisable  when it stops being enabled-and-active (also before OnDestroy);
//   OnDestroy  when it or its node is destroyed (at the Destroy() call; memory goes at the end of the frame),
//   for
//              a component whose Awake ran (it pairs with Awake, so a never-activated one gets neither).
// Start and Update reach only components under the active scene or the kept root; a free-standing tree gets
// Awake/OnEnable/OnDisable but no Start and no Update.
// OnApplicationPause(true/false) reaches every live component when the host pauses or resumes,
// OnApplicationQuit when the game shuts down.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace eng {

class Node;

// Kinds of the engine components that per-frame walks look for. Each such class names its bit as kKind and
// adds it in its constructor (a derived class keeps its base's bit), so layout, drawing and GetComponent<T>
// test a bit instead of casting.
namespace kind {
inline constexpr uint32_t Canvas = 1u << 0;
inline constexpr uint32_t CanvasScaler = 1u << 1;
inline constexpr uint32_t CanvasGroup = 1u << 2;
inline constexpr uint32_t RectMask = 1u << 3;
inline constexpr uint32_t VerticalLayout = 1u << 4;
inline constexpr uint32_t GridLayout = 1u << 5;
inline constexpr uint32_t ScrollRect = 1u << 6;
inline constexpr uint32_t Graphic = 1u << 7;
inline constexpr uint32_t Image = 1u << 8;
inline constexpr uint32_t Text = 1u << 9;
inline constexpr uint32_t Shadow = 1u << 10;
inline constexpr uint32_t SkeletonFigure = 1u << 11;
inline constexpr uint32_t ParticleEffect = 1u << 12;
inline constexpr uint32_t Camera = 1u << 13;
inline constexpr uint32_t Button = 1u << 14;
// Not a class: set on a node while one of its live components may still have an Update of its own (the
// update walk skips subtrees without it; see Node::subtreeKinds).
inline constexpr uint32_t Updates = 1u << 31;
}  // namespace kind

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;
    // A copy (for Clone) belongs to no node and starts its lifecycle afresh; only the enabled flag is copied.
    Component(const Component& o)
        : Object(o), kinds_(o.kinds_), enabled_(o.enabled_), noUpdate_(o.noUpdate_) {}
    // Assignment copies no lifecycle state (the target stays on its node, in its phase).
    Component& operator=(const Component&) { return *this; }

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    // The kind bits of this component (see eng::kind); 0 for game components.
    uint32_t kinds() const { return kinds_; }

    // A copy for Node cloning (Instantiate of a live node). Value fields only: runtime listeners added by
    // code are not copied. Components that cannot be copied return nullptr (the copy lacks them).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Name used in errors and in template "behaviour" keys.
    virtual const char* TypeName() const { return "Component"; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base does nothing, and says so: the frame stops calling Update of a component that does not
    // override it.
    virtual void Update() { noUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  protected:
    void AddKind(uint32_t k) { kinds_ |= k; }

  private:
    friend class Node;
    friend class Engine;
    friend void Destroy(Component*);
    friend void Destroy(Node*);
    friend Node* Instantiate(const Node&, Node*);

    // Runs Awake/OnEnable/OnDisable so that they match the current state (node activity, enabled flag). Safe
    // to call again from inside any of them: it only catches up with what changed.
    void SyncLifecycle();
    // "Button on 'Canvas/x'" for error messages.
    std::string Where() const;
    // What this component adds to its node's componentKinds.
    uint32_t NodeKinds() const { return kinds_ | (noUpdate_ ? 0u : kind::Updates); }

    Node* node_ = nullptr;
    uint32_t kinds_ = 0;
    bool enabled_ = true;
    bool noUpdate_ = false;  // Update is the base's empty one
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

// Helper for copyable components: struct Image : ComponentOf<Image> { ... }.
template <class T>
class ComponentOf : public Component {
  public:
    std::unique_ptr<Component> Clone() const override {
        auto c = std::make_unique<T>(static_cast<const T&>(*this));
        return c;
    }
};

// c as a T, or nullptr: a bit test for engine kinds (T::kKind), a dynamic_cast for any other type.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (requires { T::kKind; })
        return c && (c->kinds() & T::kKind) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace eng
