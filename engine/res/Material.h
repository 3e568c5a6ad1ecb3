#pragma once
// A material: a named shader choice ("UIGray" desaturates) plus named float and vector parameters (the
// tutorial spotlight's hole centre, size and shape). Images hold a shared material or their own instance.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vec4&) const = default;
};

class Material {
  public:
    explicit Material(std::string name = "Default", std::string shader = "default")
        : name(std::move(name)), shader(std::move(shader)) {}
    std::string name;
    std::string shader;  // "default", "gray", "spotlight"
    void SetFloat(std::string_view key, float v) {
        floats_[std::string(key)] = v;
        ++writeCount_;
    }
    float GetFloat(std::string_view key, float def = 0) const {
        auto it = floats_.find(std::string(key));
        return it == floats_.end() ? def : it->second;
    }
    void SetVector(std::string_view key, Vec4 v) {
        vectors_[std::string(key)] = v;
        ++writeCount_;
    }
    Vec4 GetVector(std::string_view key, Vec4 def = {}) const {
        auto it = vectors_.find(std::string(key));
        return it == vectors_.end() ? def : it->second;
    }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vec4>& vectors() const { return vectors_; }
    // Every SetFloat and SetVector counts, whether or not the value changed: a parameter left alone per frame
    // shows as an unchanged count.
    uint64_t writeCount() const { return writeCount_; }

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;
    uint64_t writeCount_ = 0;
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
