#pragma once
// The one lazily created instance of a class: `class Tool : public SingleTon<Tool>` and then
// Tool::instance(). T needs a public constructor without arguments. The instance is built on first use and
// lives until the process ends; it is never replaced. Main thread only (no locking).
#include <memory>

template <class T>
class SingleTon {
  public:
    static T& instance() {
        if (!_instance) _instance = std::make_unique<T>();
        return *_instance;
    }

  protected:
    SingleTon() = default;
    ~SingleTon() = default;
    SingleTon(const SingleTon&) = delete;
    SingleTon& operator=(const SingleTon&) = delete;

  private:
    static inline std::unique_ptr<T> _instance;
};
