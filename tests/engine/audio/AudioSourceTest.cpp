/*
 * Checks how AudioSource components drive the audio backend, by reading the list of calls that a
 * NullAudio records instead of playing anything. The fixture installs this recorder before loading
 * a one-node scene, and each test adds its sources to that node. The tests look at the order and
 * number of calls, so a repeated request shows up as well as a lost one.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace eng {
namespace {

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioBackend::SetCurrent(&audio);
        engine.RegisterScene(0, "Test", [this](Scene& s) { host = s.CreateNode("Music"); });
        engine.LoadScene(0);
    }
    // Runs before the fixture's members are destroyed, so the global backend pointer does not
    // outlive the recorder it points to.
    void TearDown() override { AudioBackend::SetCurrent(nullptr); }
    NullAudio audio;
    Engine engine;
    Node* host = nullptr;
};

TEST_F(AudioSourceTest, ALoopingSourceIsTheMusicAndFollowsItsVolumeTween) {
    auto* bgm = host->AddComponent<AudioSource>();
    bgm->loop = true;
    bgm->clip = "Music/bgm";
    bgm->Play();
    ASSERT_EQ(audio.calls.size(), 1u);
    EXPECT_EQ(audio.calls[0], (NullAudio::Call{"PlayMusic", "Music/bgm", 1, true}));
    tw::To([bgm] { return bgm->volume; }, [bgm](float v) { bgm->volume = v; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    // 70 steps of 1/60 s make about 1.17 s, so the one-second tween has ended and the last
    // recorded call carries its end value, 0.
    for (int i = 0; i < 70; ++i) engine.Step(1.0f / 60);
    ASSERT_GT(audio.Count("SetMusicVolume"), 10) << "the fade reaches the music every frame it changes";
    EXPECT_FLOAT_EQ(audio.calls.back().value, 0);
    const int sets = audio.Count("SetMusicVolume");
    engine.Step(1.0f / 60);
    EXPECT_EQ(audio.Count("SetMusicVolume"), sets) << "an unchanged volume is not sent again";
    // The second Pause finds the source already paused and must send nothing, hence the single
    // PauseMusic below.
    bgm->Pause();
    bgm->Pause();
    bgm->UnPause();
    EXPECT_EQ(audio.Count("PauseMusic"), 1);
    EXPECT_EQ(audio.Count("ResumeMusic"), 1);
    Destroy(host);
    EXPECT_EQ(audio.Count("StopMusic"), 1) << "a destroyed source stops its music";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndAnotherLoopTakesTheMusicOver) {
    auto* sound = host->AddComponent<AudioSource>();
    sound->PlayOneShot("Music/victory");
    sound->PlayOneShot("Music/defeat", 0.5f);
    EXPECT_EQ(audio.Count("PlaySound"), 2);
    EXPECT_FLOAT_EQ(audio.calls[1].value, 0.5f);
    auto* a = host->AddComponent<AudioSource>();
    auto* b = host->AddComponent<AudioSource>();
    a->loop = b->loop = true;
    a->clip = "Music/bgm";
    b->clip = "Music/other";
    a->Play();
    b->Play();
    // Only one source holds the music: b's Play takes it from a without a StopMusic, as the zero
    // count below confirms.
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    a->Stop();  // no longer the music: nothing to stop
    EXPECT_EQ(audio.Count("StopMusic"), 0);
}

TEST_F(AudioSourceTest, TheGameGoingToTheBackgroundSilencesEverythingOnce) {
    host->AddComponent<AudioSource>();  // installs the audio service
    engine.SetPaused(true);
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(audio.Count("SetAppPaused"), 2);
    // The repeated pause sends nothing, which leaves two calls: 1 for paused, then 0 for resumed.
    EXPECT_FLOAT_EQ(audio.calls[audio.calls.size() - 2].value, 1);
    EXPECT_FLOAT_EQ(audio.calls.back().value, 0);
}

}  // namespace
}  // namespace eng
