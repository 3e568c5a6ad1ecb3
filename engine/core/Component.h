#pragma once
// Behaviour attached to a node. Lifecycle, as players of the engine expect it:
//   Awake      when added to a node that is active in the hierarchy, else at the node's first activation;
//   OnEnable   each time it becomes enabled on an active node (right after Awake the first time);
//   Start      once, in phase 3 of the first frame after it was created, before its first Update;
//   Update     every frame in phase 3 while enabled on an active node;
//   OnDisable  when it stops being enabled-and-active (also before OnDestroy);
//   OnDestroy  when it or its node is destroyed (at the Destroy() call; memory goes at the end of the frame), for
//              a component whose Awake ran (it pairs with Awake, so a never-activated one gets neither).
// Start and Update reach only components under the active scene or the kept root; a free-standing tree gets
// Awake/OnEnable/OnDisable but no Start and no Update.
// OnApplicationPause(true/false) reaches every live component when the host pauses or resumes, OnApplicationQuit
// when the game shuts down.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace eng {

class Node;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;
    // A copy (for Clone) belongs to no node and starts its lifecycle afresh; only the enabled flag is copied.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    // Assignment copies no lifecycle state (the target stays on its node, in its phase).
    Component& operator=(const Component&) { return *this; }

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // A copy for Node cloning (Instantiate of a live node). Value fields only: runtime listeners added by code are
    // not copied. Components that cannot be copied return nullptr (the copy lacks them).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Name used in errors and in template "behaviour" keys.
    virtual const char* TypeName() const { return "Component"; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Engine;
    friend void Destroy(Component*);
    friend void Destroy(Node*);
    friend Node* Instantiate(const Node&, Node*);

    // Runs Awake/OnEnable/OnDisable so that they match the current state (node activity, enabled flag). Safe to
    // call again from inside any of them: it only catches up with what changed.
    void SyncLifecycle();
    // "Button on 'Canvas/x'" for error messages.
    std::string Where() const;

    Node* node_ = nullptr;
    bool enabled_ = true;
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

}  // namespace eng
