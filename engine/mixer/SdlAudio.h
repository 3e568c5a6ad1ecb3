#pragma once
// The SDL2_mixer backend: the music as a mixer music stream, sounds on mixer channels (16, overlapping; a
// sound finding every channel busy is dropped). Clips are WAV files <root>/<clip>.wav, each loaded once. A
// clip that is missing logs one warning and plays nothing.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace eng {

class SdlAudio final : public AudioBackend {
  public:
    // Opens the sound device; nullptr (and one info line) when there is none.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;

    const char* name() const override { return "sdl_mixer"; }
    void PlayMusic(const std::string& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    void PlaySound(const std::string& clip, float volume) override;
    void SetAppPaused(bool paused) override;

  private:
    SdlAudio() = default;
    Mix_Chunk* Chunk(const std::string& clip);
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    bool musicPaused_ = false;
    bool appPaused_ = false;
};

}  // namespace eng
