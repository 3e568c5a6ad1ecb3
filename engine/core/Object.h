#pragma once
// Base of everything the scene owns (nodes and components), and the weak handle Ref<T> that every other
// holder uses. A Ref reads empty from the moment its object is destroyed (Destroy() marks it; the memory goes
// at the end of the frame), so no closure tied to an object runs on a destroyed one.
#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

struct ObjectLife {
    bool alive = true;
};

class Object {
  public:
    Object() : life_(std::make_shared<ObjectLife>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) : life_(std::make_shared<ObjectLife>()) {}
    Object& operator=(const Object&) { return *this; }

    // False once Destroy() was called on this object (or an ancestor).
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

  protected:
    void MarkDestroyed() { life_->alive = false; }

  private:
    std::shared_ptr<ObjectLife> life_;
};

// Weak handle: get() is nullptr once the object is destroyed. operator-> on an empty Ref throws
// std::logic_error naming the type, which the engine's dispatch catches and logs (the current step stops, the
// game goes on).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->Life();
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        auto l = life_.lock();
        return (l && l->alive) ? ptr_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw std::logic_error("use of a destroyed or empty object reference");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

  private:
    std::weak_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

}  // namespace eng
