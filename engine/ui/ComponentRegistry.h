#pragma once
// Behaviours that templates carry by name ("behaviour": "Btn"). Game code registers its components at
// start-up; the template loader creates them. A factory receives the fields written next to the name in the
// template ({"type": "FrameAnim", "fps": 12} gives {"fps": 12}); factories registered without fields refuse
// any.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>(const nlohmann::json& fields)>;

    // Registers (or replaces) the factory of a name.
    static void Register(std::string name, Factory factory);
    static void Register(std::string name, std::function<std::unique_ptr<Component>()> factory);
    template <class T>
    static void Register(std::string name) {
        Register(std::move(name),
                 std::function<std::unique_ptr<Component>()>([] { return std::make_unique<T>(); }));
    }
    static bool Has(std::string_view name);
    // A new component of that name. Throws ResourceError naming it when nothing is registered under it (or
    // when a factory without fields is given some).
    static std::unique_ptr<Component> Create(std::string_view name,
                                             const nlohmann::json& fields = nlohmann::json::object());
    static std::vector<std::string> Names();
    static void Unregister(std::string_view name);
};

}  // namespace eng
