#pragma once
// Where sound goes. One music stream (looping or not, with a volume) and any number of overlapping one-shot
// sounds. Clips are resource paths ("Music/bgm" is <root>/Music/bgm.wav). The installed backend is the
// SDL2_mixer one when a sound device opened, else the null backend (headless runs, machines without sound),
// which records every call for tests. Main thread only.
#include <string>

namespace eng {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts the clip as the music from its beginning (replacing the music that played).
    virtual void PlayMusic(const std::string& clip, bool loop, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;  // 0..1
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void PlaySound(const std::string& clip, float volume) = 0;
    // The whole game went to the background (or came back): everything is silenced and resumed as it was.
    virtual void SetAppPaused(bool paused) = 0;

    // The backend in use (the null one until another is installed).
    static AudioBackend& Current();
    // Installs a backend (nullptr: back to the null one). The caller keeps ownership.
    static void SetCurrent(AudioBackend* backend);
};

}  // namespace eng
