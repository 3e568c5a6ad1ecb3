// The tools as the running game uses them: counted ticks hosted on the Controller, the music of a fresh
// install and the canvas size after start-up.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "framework/shell/Controller.h"
#include "framework/tools/Music.h"
#include "framework/tools/Tool.h"
#include "tests/support/GameHarness.h"

namespace {

class InGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::AudioBackend::SetCurrent(&audio);
        game = std::make_unique<GameHarness>();
        ASSERT_TRUE(game->RunToGameScene());
        ASSERT_NE(Controller::instance, nullptr);
    }
    void TearDown() override {
        game.reset();
        eng::AudioBackend::SetCurrent(nullptr);
    }
    double now() const { return eng::Engine::Current().time(); }

    eng::NullAudio audio;
    std::unique_ptr<GameHarness> game;
};

TEST_F(InGameTest, CountedTicksOnTheControllerKeepTheirSecondsAndStopWhenTold) {
    std::vector<double> ticks;
    int ends = 0;
    const double start = now();
    eng::RoutineHandle h = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(
        5, 1, [&] { ticks.push_back(now() - start); }, [&] { ++ends; }));
    game->RunSeconds(2.5);
    ASSERT_EQ(ticks.size(), 2u);
    // Each tick comes in the first frame at least a second after the previous one (frames of 1/60 s).
    EXPECT_GE(ticks[0], 1.0 - 1e-9);
    EXPECT_LT(ticks[0], 1.0 + 1.0 / 60 + 1e-9);
    EXPECT_GE(ticks[1] - ticks[0], 1.0 - 1e-9);
    EXPECT_LT(ticks[1] - ticks[0], 1.0 + 1.0 / 60 + 1e-9);
    Controller::instance->StopCoroutine(h);
    game->RunSeconds(5);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ends, 0);
}

TEST_F(InGameTest, AFreshInstallPlaysTheMusicAndTheCanvasSizeIsKnown) {
    ASSERT_NE(Music::instance, nullptr);
    EXPECT_TRUE(Music::instance->bgm);
    EXPECT_TRUE(Music::instance->sound);
    EXPECT_EQ(audio.Count("PlayMusic"), 1);
    EXPECT_TRUE(Music::instance->bgmAS->isPlaying());
    EXPECT_FLOAT_EQ(Tool::instance().screenWidth, 1080);
    EXPECT_FLOAT_EQ(Tool::instance().screenHeight, 1920);
}

}  // namespace
