#pragma once
// Shared set-up of the tween tests: a live engine with one scene and a node, frames of a fixed step, and a
// log capture that fails a test on any error it did not expect.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

class TweenFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.25f;  // exact in binary, so times add up without drift

    void SetUp() override {
        engine.RegisterScene(0, "tweens", [](eng::Scene&) {});
        engine.LoadScene(0);
        node = engine.activeScene().CreateNode("n");
    }
    void TearDown() override { EXPECT_EQ(log.Count(eng::LogLevel::Error), expectedErrors); }

    void Frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    eng::TweenManager& manager() { return engine.Service<eng::TweenManager>(); }

    eng::LogCapture log;
    eng::Engine engine;
    eng::Node* node = nullptr;
    int expectedErrors = 0;
};

// A tween of a plain float, linear so that values read simply.
inline eng::Tween FloatTo(float& v, float end, float duration) {
    return eng::tw::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
        .SetEase(eng::Ease::Linear);
}
