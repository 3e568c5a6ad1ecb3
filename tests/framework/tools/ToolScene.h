#pragma once
// A small headless game world for the tool and widget tests: the harness (fake clock, in-memory store, frames
// of 1/64 s so that times add up exactly) with one scene:
//   Canvas      root canvas with a scaler
//     target    a counter to fly into
//   host        plain node that hosts routines (stands for the Controller's object)
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/res/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace tooltest {

inline constexpr float kDt = 1.0f / 64;

inline eng::HarnessOptions Options() {
    eng::HarnessOptions o;
    o.dt = kDt;
    return o;
}

inline eng::Harness::Boot SceneBoot() {
    return [](eng::Engine& engine) {
        eng::Resources::SetRoot(IDLE_ASSETS_DIR);
        engine.RegisterScene(0, "tools", [](eng::Scene& s) {
            eng::Node* canvas = s.CreateNode("Canvas");
            canvas->AddComponent<eng::Canvas>();
            canvas->AddComponent<eng::CanvasScaler>();
            eng::Node* target = canvas->CreateChild("target");
            target->anchoredPosition = {300, 800};
            target->AddComponent<eng::Image>();
            s.CreateNode("host");
        });
        engine.LoadScene(0);
    };
}

class ToolTest : public ::testing::Test {
  protected:
    eng::Harness h{SceneBoot(), Options()};
    eng::Node* host() { return h.Find("host"); }
    eng::Node* canvas() { return h.Find("Canvas"); }
    eng::Node* target() { return h.Find("Canvas/target"); }
    // The frame number now (game time / kDt).
    long now() const { return static_cast<long>(eng::Engine::Current().time() / kDt + 0.5); }
};

}  // namespace tooltest
