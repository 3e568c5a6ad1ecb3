/*
 * Maps behaviour names to the factories that build them, in one map shared by the whole program.
 * Register overloads without fields wrap their factory and store it in the same map, so Create has
 * a single path. A bad registration throws std::invalid_argument, while a failed creation throws
 * ResourceError.
 */
#include "engine/ui/ComponentRegistry.h"

#include <map>

#include "engine/res/Resources.h"

namespace eng {

namespace {

// std::less<> lets find take a string_view without building a string. The local static is built on
// first use, so registering during static initialisation works.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void ComponentRegistry::Register(std::string name, Factory factory) {
    if (name.empty()) throw std::invalid_argument("ComponentRegistry::Register: a behaviour needs a name");
    if (!factory)
        throw std::invalid_argument("ComponentRegistry::Register: no factory given for \"" + name + "\"");
    Factories()[std::move(name)] = std::move(factory);
}

void ComponentRegistry::Register(std::string name, std::function<std::unique_ptr<Component>()> factory) {
    // Checked before wrapping: the wrapper itself is never empty, so the other overload could not
    // notice.
    if (!factory)
        throw std::invalid_argument("ComponentRegistry::Register: no factory given for \"" + name + "\"");
    // Copied because name is moved away in the next statement.
    std::string label = name;
    Register(std::move(name), Factory([label, f = std::move(factory)](const nlohmann::json& fields) {
                 // A JSON null counts as empty here, just like {}.
                 if (!fields.empty())
                     throw ResourceError("behaviour \"" + label + "\" takes no fields, got " + fields.dump());
                 return f();
             }));
}

bool ComponentRegistry::Has(std::string_view name) {
    return Factories().find(name) != Factories().end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name, const nlohmann::json& fields) {
    auto it = Factories().find(name);
    if (it == Factories().end())
        throw ResourceError("no behaviour registered under \"" + std::string(name) +
                            "\" (game code registers its behaviours with ComponentRegistry::Register)");
    std::unique_ptr<Component> c = it->second(fields);
    if (!c) throw ResourceError("the factory of behaviour \"" + std::string(name) + "\" made no component");
    return c;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

void ComponentRegistry::Unregister(std::string_view name) {
    auto it = Factories().find(name);
    // Erasing by iterator avoids building a string key; an unknown name is ignored.
    if (it != Factories().end()) Factories().erase(it);
}

}  // namespace eng
