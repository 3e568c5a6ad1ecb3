#pragma once
// A sound source on a node. A looping source plays its clip as the game's music (there is one music stream:
// playing a looping source replaces what another played); a source that does not loop plays its clip as a
// one-shot sound, and PlayOneShot overlaps sounds on any source. volume (0..1) is a plain field so that
// tweens can fade it; the music's volume follows it every frame while this source holds the music.
// Pause/UnPause hold and continue the music of this source. A disabled or destroyed source stops its music.
#include <string>

#include "engine/core/Component.h"

namespace eng {

class AudioSource final : public ComponentOf<AudioSource> {
  public:
    std::string clip;  // resource path, "Music/bgm"
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
    // True while this source holds the music and it is not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_ && HoldsMusic(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "AudioSource"; }

    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : ComponentOf<AudioSource>(o),
          clip(o.clip),
          loop(o.loop),
          volume(o.volume),
          playOnAwake(o.playOnAwake) {}

  private:
    bool HoldsMusic() const;
    float sentVolume_ = -1;
    bool paused_ = false;
};

}  // namespace eng
