#pragma once
// Engine-internal: what a Tweener drives (a value through getter and setter, a text being typed, a shake
// ...).
namespace eng {

class TweenPlug {
  public:
    virtual ~TweenPlug() = default;
    // Reads the start value (the tween starts now).
    virtual void Capture(bool relative, bool from) = 0;
    // Writes the value for eased progress `eased` (may leave 0..1 with back curves) in loop `increments` of
    // an incremental loop (0 otherwise).
    virtual void Apply(float eased, int increments) = 0;
};

}  // namespace eng
