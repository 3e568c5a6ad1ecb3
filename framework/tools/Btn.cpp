/*
 * Makes a button's parts sink and its base shorten while it is held. Register installs a factory
 * that reads child paths and the distance from JSON; Awake later turns those paths into nodes and
 * records their resting layout. The pointer handlers write offsets from that record, so Awake has
 * to run before a press can move anything.
 */
#include "framework/tools/Btn.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentRegistry.h"

void Btn::Awake() {
    btn = node()->GetComponent<eng::Button>();
    if (!btn) eng::log::Error("Btn on '" + node()->Path() + "' needs a Button on the same node");
    // A path that finds nothing is logged and skipped, so the remaining parts still react.
    for (const std::string& p : arrayPaths) {
        eng::Node* n = node()->Find(p);
        if (!n) {
            eng::log::Error("Btn on '" + node()->Path() + "': no part at \"" + p + "\"");
            continue;
        }
        array.push_back(n);
    }
    if (!bottom && !bottomPath.empty()) {
        bottom = node()->Find(bottomPath);
        if (!bottom) eng::log::Error("Btn on '" + node()->Path() + "': no base at \"" + bottomPath + "\"");
    }
    if (bottom) {
        // Pivot at the bottom centre so a shorter base keeps its foot; moving down by half the height keeps a
        // centred base where it was.
        const float h = bottom->RectSize().y;
        bottom->pivot = {0.5f, 0};
        bottom->anchoredPosition.y -= h / 2;
        bottomSize = bottom->sizeDelta;
    }
    // Taken after the base is shifted, so a base also listed in array rests at its new place. One
    // entry per node keeps arrayPos index-aligned with array.
    arrayPos.clear();
    for (eng::Node* n : array) arrayPos.push_back(n->anchoredPosition);
}

bool Btn::Interactable() const {
    return btn && btn->IsAlive() && btn->IsInteractable();
}

void Btn::OnPointerDown(eng::PointerEventData&) {
    if (!Interactable()) return;
    // Offsets start from the resting values, so a repeated press sinks no further: with dis 8, a
    // part resting at y 20 goes to 12 each time.
    for (size_t i = 0; i < array.size(); ++i) array[i]->anchoredPosition = arrayPos[i] - eng::Vec2{0, dis};
    if (bottom) bottom->sizeDelta = {bottomSize.x, bottomSize.y - dis};
}

void Btn::OnPointerUp(eng::PointerEventData&) {
    if (!Interactable()) return;
    for (size_t i = 0; i < array.size(); ++i) array[i]->anchoredPosition = arrayPos[i];
    if (bottom) bottom->sizeDelta = bottomSize;
}

// Node pointers and resting values are left out because they refer to this node's tree; the copy's
// own Awake fills them from the paths.
std::unique_ptr<eng::Component> Btn::Clone() const {
    auto c = std::make_unique<Btn>();
    c->SetEnabled(enabled());
    c->dis = dis;
    c->arrayPaths = arrayPaths;
    c->bottomPath = bottomPath;
    return c;
}

void Btn::Register() {
    eng::ComponentRegistry::Register(
        "Btn",
        eng::ComponentRegistry::Factory([](const nlohmann::json& fields) -> std::unique_ptr<eng::Component> {
            auto b = std::make_unique<Btn>();
            for (const auto& [key, value] : fields.items()) {
                if (key == "array" && value.is_array()) {
                    for (const auto& p : value) {
                        if (!p.is_string())
                            throw eng::ResourceError("Btn: \"array\" holds child paths (strings)");
                        b->arrayPaths.push_back(p.get<std::string>());
                    }
                } else if (key == "bottom" && value.is_string()) {
                    b->bottomPath = value.get<std::string>();
                } else if (key == "dis" && value.is_number()) {
                    b->dis = value.get<float>();
                } else {
                    // A misspelt key or a wrong value type throws instead of being ignored.
                    throw eng::ResourceError("Btn: unknown or mistyped field \"" + key +
                                             "\" (array: [paths], bottom: path, dis: number)");
                }
            }
            return b;
        }));
}
