// Music and sounds against the recording audio backend.
#include <memory>
#include <string>

#include "ToolScene.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "framework/foundations/LocalData.h"
#include "framework/tools/Music.h"

namespace tooltest {
namespace {

// Runs Music against a recording backend, so the tests judge playback by the calls that reach
// NullAudio and by the state of the bgmAS source. SetUp installs the backend before a test calls
// Create, and TearDown destroys Music while that backend is still current. Time moves only when a
// test steps the harness, which lets a fade be sampled half-way.
class MusicTest : public ToolTest {
  protected:
    void SetUp() override { eng::AudioBackend::SetCurrent(&audio); }
    void TearDown() override {
        music.reset();
        eng::AudioBackend::SetCurrent(nullptr);
    }
    // The switches are saved first because the new Music takes its on/off state from them.
    void Create(bool bgm, bool sound) {
        LocalData::SetBool("bgm", bgm);
        LocalData::SetBool("sound", sound);
        music = std::make_unique<Music>(host());
    }
    // Searches backwards for the newest volume sent; with none sent yet it gives 1, the volume
    // PlayMusic starts with.
    float LastVolume() const {
        for (auto it = audio.calls.rbegin(); it != audio.calls.rend(); ++it)
            if (it->call == "SetMusicVolume") return it->value;
        return 1;
    }
    eng::NullAudio audio;
    std::unique_ptr<Music> music;
};

// The last two fields are expected call counts: one music start at most, and two sounds or none,
// since the test plays two.
struct SwitchCase {
    bool bgm, sound;
    int music, sounds;
};

class MusicSwitches : public MusicTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MusicSwitches, SavedSwitchesDecideWhatPlays) {
    Create(GetParam().bgm, GetParam().sound);
    EXPECT_EQ(Music::instance, music.get());
    music->PlaySound(SoundName::victory);
    music->PlaySound(SoundName::defeat);
    h.Step();
    EXPECT_EQ(audio.Count("PlayMusic"), GetParam().music);
    EXPECT_EQ(audio.Count("PlaySound"), GetParam().sounds);
    if (GetParam().music) {
        EXPECT_EQ(audio.calls.front(), (eng::NullAudio::Call{"PlayMusic", "Music/bgm", 1, true}));
    }
    if (GetParam().sounds) {
        // With sound on, the two sounds are the last calls recorded, in the order they were
        // requested.
        EXPECT_EQ(audio.calls[audio.calls.size() - 2].clip, "Music/victory");
        EXPECT_EQ(audio.calls.back().clip, "Music/defeat");
    }
}

INSTANTIATE_TEST_SUITE_P(Music, MusicSwitches,
                         ::testing::Values(SwitchCase{true, true, 1, 2}, SwitchCase{false, true, 0, 2},
                                           SwitchCase{true, false, 1, 0}, SwitchCase{false, false, 0, 0}));

TEST_F(MusicTest, PauseFadesOutThenPausesAndUnpauseFadesBackIn) {
    Create(true, true);
    music->PauseBgm();
    h.RunSeconds(1);
    // One second into a two-second fade from 1 leaves 0.5; an eased curve would miss the
    // tolerance.
    EXPECT_NEAR(LastVolume(), 0.5f, 0.02f);  // linear
    EXPECT_EQ(audio.Count("PauseMusic"), 0);
    h.RunSeconds(1.05);
    EXPECT_EQ(audio.Count("PauseMusic"), 1);
    EXPECT_FALSE(music->bgmAS->isPlaying());

    music->UnPauseBgm();
    // Checked before any frame runs: the source resumes at once, then the volume climbs.
    EXPECT_EQ(audio.Count("ResumeMusic"), 1);
    h.RunSeconds(1);
    EXPECT_NEAR(LastVolume(), 0.5f, 0.02f);
    h.RunSeconds(1.05);
    EXPECT_FLOAT_EQ(LastVolume(), 1);
    EXPECT_TRUE(music->bgmAS->isPlaying());
}

TEST_F(MusicTest, UnpauseDuringTheFadeOutKeepsTheMusicPlaying) {
    Create(true, true);
    music->PauseBgm();
    h.RunSeconds(1);
    music->UnPauseBgm();
    // Five seconds outlasts the second left of the fade-out, so a pause still pending from it
    // would show up here.
    h.RunSeconds(5);
    EXPECT_EQ(audio.Count("PauseMusic"), 0);
    EXPECT_TRUE(music->bgmAS->isPlaying());
    EXPECT_FLOAT_EQ(LastVolume(), 1);
    // The next pause still works.
    music->PauseBgm();
    h.RunSeconds(2.05);
    EXPECT_EQ(audio.Count("PauseMusic"), 1);
}

TEST_F(MusicTest, WithMusicOffTheFadesOnlyMoveTheSilentSourcesVolume) {
    Create(false, false);
    music->PauseBgm();
    h.RunSeconds(2.05);
    // The source's own volume is read because nothing reaches the backend.
    EXPECT_FLOAT_EQ(music->bgmAS->volume, 0);
    music->UnPauseBgm();
    h.RunSeconds(2.05);
    EXPECT_FLOAT_EQ(music->bgmAS->volume, 1);
    EXPECT_TRUE(audio.calls.empty());
}

}  // namespace
}  // namespace tooltest
