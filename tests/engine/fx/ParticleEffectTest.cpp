/*
 * Drives ParticleEffect first by hand and then through the engine. The standalone tests fill in
 * settings, call Play, advance time with Simulate and read particles(), so each expected number
 * follows from the settings and the seconds simulated. The scene tests let node activation start
 * and stop the effect and let Engine::Step advance it, then build effects from JSON templates.
 * Emission and particle life are separate throughout: an effect can stop emitting while its
 * particles live on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Templates.h"
#include "tests/engine/templates/TempAssets.h"

namespace {

using namespace eng;

// Straight up at 100 units/s, one second of life, growing 10 -> 30, white fading out.
ParticleSettings Fountain() {
    ParticleSettings s;
    s.duration = 0.5f;
    s.burst = 4;
    // Equal ends leave the random draw a single outcome, so tests can predict exact positions and
    // ages.
    s.lifetime = {1, 1};
    s.speed = {100, 100};
    s.angle = 90;
    s.spread = 0;
    // Unlike lifetime and speed, this pair is the start and end of one particle's life, not a
    // range to draw from.
    s.size = {10, 30};
    s.colors = {Color(1, 1, 1, 1), Color(1, 1, 1, 0)};
    return s;
}

TEST(ParticleEffectTest, BurstMovesAgesAndEnds) {
    ParticleEffect fx;
    fx.settings = Fountain();
    fx.Play();
    ASSERT_EQ(fx.particles().size(), 4u);  // the burst is there at once
    EXPECT_TRUE(fx.isPlaying());
    // Half of the one-second life: height 100 * 0.5 = 50, size halfway from 10 to 30 = 20, alpha
    // halfway from 1 to 0 = 0.5.
    fx.Simulate(0.5f);
    const auto& p = fx.particles()[0];
    EXPECT_NEAR(p.position.x, 0, 1e-4);
    EXPECT_NEAR(p.position.y, 50, 1e-3);
    EXPECT_NEAR(p.size, 20, 1e-4);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4);
    EXPECT_FALSE(fx.isEmitting());  // the half-second cycle is over
    EXPECT_TRUE(fx.isPlaying());    // ... but its particles still live
    // The age now reaches the full lifetime of 1, which removes the particles and, with emission
    // already over, ends playing.
    fx.Simulate(0.5f);
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_FALSE(fx.isPlaying());
}

TEST(ParticleEffectTest, RateLoopStopAndClear) {
    ParticleEffect fx;
    fx.settings = Fountain();
    fx.settings.burst = 2;
    fx.settings.rate = 4;
    fx.settings.duration = 1;
    fx.settings.loop = true;
    // Long enough that no particle dies during the test, so the counts below change only through
    // emission and Clear.
    fx.settings.lifetime = {10, 10};
    fx.Play();
    for (int i = 0; i < 4; ++i) fx.Simulate(0.25f);
    EXPECT_EQ(fx.particles().size(), 2u + 4u + 2u);  // burst, one per quarter second, the next cycle's burst

    fx.Clear();
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_TRUE(fx.isPlaying());  // clearing does not stop emission
    fx.Simulate(0.25f);
    EXPECT_EQ(fx.particles().size(), 1u);

    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    // Enough time for four more at this rate if emission were still on.
    fx.Simulate(1);
    EXPECT_EQ(fx.particles().size(), 1u);  // no new ones; the live one finishes its life

    // Playing a playing effect starts its cycle over, so each tap bursts anew.
    fx.Play();
    fx.Play();
    EXPECT_EQ(fx.particles().size(), 1u + 2u + 2u);
}

TEST(ParticleEffectTest, CapsParticlesAndSurvivesHugeFrames) {
    ParticleEffect fx;
    fx.settings = Fountain();
    fx.settings.maxParticles = 20;
    fx.settings.burst = 50;
    // Rate times the frame time below is 1e60, beyond what a float can hold, so the emission count
    // must be bounded before it is used as a number of particles.
    fx.settings.rate = 1e30f;
    fx.settings.loop = true;
    fx.Play();
    EXPECT_EQ(fx.particles().size(), 20u);
    fx.Simulate(1e30f);
    // Negative and NaN times must neither crash nor push the count past the cap.
    fx.Simulate(-1);
    fx.Simulate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_LE(fx.particles().size(), 20u);
}

TEST(ParticleEffectTest, SeededRunsRepeatExactly) {
    auto run = [] {
        // Seeding inside the lambda gives both runs the same random sequence; seeding once outside
        // would let the second run continue where the first ended.
        Random::Seed(7);
        ParticleEffect fx;
        fx.settings = Fountain();
        fx.settings.spread = 120;
        fx.settings.speed = {50, 150};
        fx.settings.radius = 30;
        fx.settings.gravity = {0, -200};
        fx.Play();
        fx.Simulate(0.1f);
        // The lambda's deduced return type is a value, so the particles are copied out before fx
        // is destroyed.
        return fx.particles();
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
    }
    EXPECT_NE(a[0].velocity, a[1].velocity);  // the spread is drawn, not fixed
}

class ParticleSceneTest : public ::testing::Test {
  protected:
    ParticleSceneTest() {
        engine.RegisterScene(0, "t", [](Scene&) {});
        engine.LoadScene(0);
    }
    // Declared before the engine, so it is destroyed after it and the asset files outlast
    // everything the engine holds.
    testassets::TempAssets assets;
    Engine engine;
};

TEST_F(ParticleSceneTest, PlaysOnEnableAndStopsWhenHidden) {
    Node* n = engine.activeScene().CreateNode("love");
    // The node is off while the component is added, which leaves time to fill in the settings
    // before enabling plays the burst.
    n->SetActive(false);
    auto* fx = n->AddComponent<ParticleEffect>();
    fx->settings = Fountain();
    EXPECT_FALSE(fx->isPlaying());
    n->SetActive(true);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->particles().size(), 4u);
    // A quarter second at 100 units/s gives the height of 25.
    engine.Step(0.25f);
    EXPECT_NEAR(fx->particles()[0].position.y, 25, 1e-3);  // simulated in the frame's update
    // Hiding drops the live particles at once, whereas Stop lets them finish.
    n->SetActive(false);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(fx->particles().empty());
}

TEST_F(ParticleSceneTest, TemplatesCarryInlineOrFileSettings) {
    assets.Json("Particles/ring",
                R"({"burst": 6, "lifetime": [0.5, 0.8], "colors": ["#FF0000", "#FF000000"]})");
    assets.Json("Effect/click", R"({"children": [
        {"name": "ptc", "particles": {"settings": "Particles/ring", "burst": 3, "playOnAwake": false}}]})");
    // The misspelt key is the input under test: it has to be reported, not ignored.
    assets.Json("Effect/bad", R"({"particles": {"brust": 3}})");
    assets.Json("Effect/badRange", R"({"particles": {"lifetime": [2, 1]}})");
    Node* root = Templates::Instantiate("Effect/click", nullptr);
    EXPECT_EQ(root->name, "click(Clone)");
    auto& fx = Bind<ParticleEffect>(root, "ptc");
    EXPECT_EQ(fx.settings.burst, 3);  // inline keys override the file
    EXPECT_FLOAT_EQ(fx.settings.lifetime.max, 0.8f);
    EXPECT_EQ(fx.settings.colors.size(), 2u);
    EXPECT_FALSE(fx.isPlaying());

    // Returns the error message, or a text that matches neither expectation, so a template that
    // loads without complaint fails the check.
    auto error = [](const char* path) -> std::string {
        try {
            Templates::Instantiate(path, nullptr);
        } catch (const ResourceError& e) {
            return e.what();
        }
        return "(no error)";
    };
    EXPECT_NE(error("Effect/bad").find("Effect/bad.json: /particles/brust: unknown key"), std::string::npos);
    EXPECT_NE(error("Effect/badRange")
                  .find("Effect/badRange.json: /particles/lifetime: [min, max] with min above max"),
              std::string::npos);
}

}  // namespace
