/*
 * Steps a list of sprites through the Image of the same node while that node is active. Enabling
 * shows the start frame and lowers forbidUpdate; Update then turns framerate and curve into an
 * interval and, once it has passed, lets Step advance, wrap or end the play. Ending or disabling
 * raises forbidUpdate again, so the next play begins with the next enable.
 */
#include "framework/tools/FrameAnim.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"

void FrameAnim::Awake() {
    image = node()->GetComponent<eng::Image>();
}

void FrameAnim::OnEnable() {
    Reset();
    forbidUpdate = false;
}

void FrameAnim::OnDisable() {
    forbidUpdate = true;
}

void FrameAnim::Reset() {
    // Steps go forward whatever the sign, so 4 frames at framerate -15 start on index 3 and the
    // first step already wraps to 0 or ends the play.
    currentFrameIndex = (framerate < 0 && !frames.empty()) ? static_cast<int>(frames.size()) - 1 : 0;
    if (!frames.empty() && image) image->sprite = frames[currentFrameIndex];
}

float FrameAnim::Now() const {
    // Game time runs at real speed here (no time scale), so both settings read the engine clock.
    return static_cast<float>(eng::Engine::Current().time());
}

float FrameAnim::CurveAt(float progress) const {
    if (curve.empty()) return 1;
    if (progress <= curve.front().x) return curve.front().y;
    for (size_t i = 1; i < curve.size(); ++i) {
        const eng::Vec2 a = curve[i - 1], b = curve[i];
        // The first segment whose right end reaches progress decides, so keys must be in ascending
        // order. Keys (0, 1) and (1, 2) at progress 0.25 give 1 + 1 * 0.25 = 1.25. The width check
        // prevents a division by zero.
        if (progress <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (progress - a.x) / (b.x - a.x) : b.y;
    }
    return curve.back().y;
}

void FrameAnim::Update() {
    if (forbidUpdate) return;
    if (frames.empty()) {
        forbidUpdate = true;
        return;
    }
    const float progress = static_cast<float>(currentFrameIndex) / static_cast<float>(frames.size());
    const float f = CurveAt(progress) * framerate;
    // Zero speed holds the current frame without ending the play, and must not reach the 1 / f
    // below.
    if (f == 0 || !std::isfinite(f)) return;
    const float now = Now();
    if (now - timer > std::fabs(1 / f)) Step(now);
}

void FrameAnim::Step(float now) {
    const int count = static_cast<int>(frames.size());
    const int next = currentFrameIndex + 1;
    // The end is noticed one step after the last frame went up, so that frame gets its interval
    // too: with 4 frames, index 3 is shown, and the following step (next = 4) finishes.
    if (next >= count && !loop) {
        currentFrameIndex = count - 1;
        forbidUpdate = true;
        if (!freezeLastFrame) node()->SetActive(false);
        return;
    }
    currentFrameIndex = next % count;
    if (image) image->sprite = frames[currentFrameIndex];
    timer = now;
}

std::unique_ptr<eng::Component> FrameAnim::Clone() const {
    auto c = std::make_unique<FrameAnim>(*this);
    c->image = nullptr;  // found again on the copy's own node
    // The flag copied from a playing source would be false; the copy has to wait for its own
    // OnEnable.
    c->forbidUpdate = true;
    return c;
}

void FrameAnim::Register() {
    eng::ComponentRegistry::Register(
        "FrameAnim",
        eng::ComponentRegistry::Factory([](const nlohmann::json& fields) -> std::unique_ptr<eng::Component> {
            auto a = std::make_unique<FrameAnim>();
            auto bad = [](const std::string& key) {
                return eng::ResourceError("FrameAnim: unknown or mistyped field \"" + key +
                                          "\" (frames: [sprites], framerate: number, loop, freezeLastFrame, "
                                          "ignoreTimeScale: bools, curve: [[progress, factor], ...])");
            };
            for (const auto& [key, value] : fields.items()) {
                if (key == "frames" && value.is_array()) {
                    for (const auto& s : value) {
                        if (!s.is_string()) throw bad(key);
                        a->frames.push_back(eng::SpriteCatalog::Find(s.get<std::string>()));
                    }
                } else if (key == "framerate" && value.is_number()) {
                    a->framerate = value.get<float>();
                } else if (key == "loop" && value.is_boolean()) {
                    a->loop = value.get<bool>();
                } else if (key == "freezeLastFrame" && value.is_boolean()) {
                    a->freezeLastFrame = value.get<bool>();
                } else if (key == "ignoreTimeScale" && value.is_boolean()) {
                    a->ignoreTimeScale = value.get<bool>();
                } else if (key == "curve" && value.is_array()) {
                    for (const auto& k : value) {
                        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                            throw bad(key);
                        a->curve.push_back({k[0].get<float>(), k[1].get<float>()});
                    }
                } else {
                    // A known field of the wrong type also ends up here, so a mistyped value
                    // raises an error instead of silently leaving the default.
                    throw bad(key);
                }
            }
            return a;
        }));
}
