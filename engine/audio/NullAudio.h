#pragma once
// The silent backend: records every call ("PlayMusic Music/bgm loop", "SetMusicVolume 0.5", ...) for tests.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudio final : public AudioBackend {
  public:
    struct Call {
        std::string call;  // "PlayMusic", "SetMusicVolume", "PauseMusic", "ResumeMusic", "StopMusic",
                           // "PlaySound", "SetAppPaused"
        std::string clip;
        float value = 0;  // volume, or 1/0 for the pause flag
        bool loop = false;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    int Count(const std::string& call) const;

    const char* name() const override { return "null"; }
    void PlayMusic(const std::string& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override { calls.push_back({"SetMusicVolume", "", volume}); }
    void PauseMusic() override { calls.push_back({"PauseMusic", "", 0}); }
    void ResumeMusic() override { calls.push_back({"ResumeMusic", "", 0}); }
    void StopMusic() override { calls.push_back({"StopMusic", "", 0}); }
    void PlaySound(const std::string& clip, float volume) override {
        calls.push_back({"PlaySound", clip, volume});
    }
    void SetAppPaused(bool paused) override { calls.push_back({"SetAppPaused", "", paused ? 1.0f : 0.0f}); }
};

}  // namespace eng
