#pragma once
// Background music in a loop and one-shot sounds. The Controller creates the one Music at the start of the
// game scene; the battle result windows fade the music out and back in around their sounds:
//     Music::instance->PauseBgm();  Music::instance->PlaySound(SoundName::victory);  ...
//     Music::instance->UnPauseBgm();
// Whether music ("bgm") and sounds ("sound") play is read from the saved game once, at creation.
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "framework/tools/BGMName.h"
#include "framework/tools/SoundName.h"

namespace eng {
class AudioSource;
}

class Music {
  public:
    using BGMName = ::BGMName;
    using SoundName = ::SoundName;

    // The one Music (the latest constructed; cleared when it is destroyed).
    static Music* instance;

    // Adds the two sources to `host` (the Controller's node) and starts the music when "bgm" is on.
    explicit Music(eng::Node* host);
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Loads "Music/<name>" into the music source and plays it from the start (nothing while music is off).
    void PlayBGM(BGMName name);
    // Plays "Music/<name>" once; sounds may overlap (nothing while sounds are off).
    void PlaySound(SoundName name);
    // Fades the music to silence over 2 s, then pauses it.
    void PauseBgm();
    // Resumes the music at once and fades it back in over 2 s. A fade-out still running is dropped, so the
    // pause it would end with never comes and the music keeps playing.
    void UnPauseBgm();

    eng::Ref<eng::AudioSource> bgmAS;    // the music, looping
    eng::Ref<eng::AudioSource> soundAS;  // one-shot sounds
    bool bgm = false;
    bool sound = false;

    static constexpr float kFadeSeconds = 2;

  private:
    eng::Ref<eng::Node> host_;
    eng::Tween fade_;  // the running fade-out or fade-in
};
