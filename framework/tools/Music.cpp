/*
 * Plays looping music and one-shot sounds through two audio sources added to the host node. The
 * saved switches gate the starting of clips, while pausing and resuming work on the music source's
 * volume through one shared tween. Each new fade kills the previous one first, so two fades never
 * pull at the volume together.
 */
#include "framework/tools/Music.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "framework/foundations/LocalData.h"

Music* Music::instance = nullptr;

namespace {
std::string ClipPath(const char* name) {
    return std::string("Music/") + name;
}
}  // namespace

Music::Music(eng::Node* host) : host_(host) {
    // Set before the host check, so instance is valid even without a usable host; both sources are
    // then empty and the calls below return early.
    instance = this;
    if (!host || !host->IsAlive()) {
        eng::log::Error("Music: needs the Controller's node to carry its sources");
        return;
    }
    eng::AudioSource* music = host->AddComponent<eng::AudioSource>();
    music->loop = true;
    eng::AudioSource* sounds = host->AddComponent<eng::AudioSource>();
    sounds->loop = false;
    bgmAS = music;
    soundAS = sounds;
    bgm = LocalData::GetBool("bgm");
    sound = LocalData::GetBool("sound");
    PlayBGM(BGMName::bgm);
}

Music::~Music() {
    fade_.Kill();
    // A newer Music may have taken over instance, and destroying the older one must not clear it.
    if (instance == this) instance = nullptr;
}

void Music::PlayBGM(BGMName name) {
    if (!bgm || !bgmAS) return;
    bgmAS->clip = ClipPath(ClipName(name));
    bgmAS->Play();
}

void Music::PlaySound(SoundName name) {
    if (!sound || !soundAS) return;
    soundAS->PlayOneShot(ClipPath(ClipName(name)));
}

void Music::PauseBgm() {
    if (!bgmAS) return;
    fade_.Kill();  // a fade-in still running gives way
    eng::Ref<eng::AudioSource> src = bgmAS;
    // The fade starts from the current volume, so interrupting a fade-in at 0.5 goes from 0.5 to
    // 0, still over the full 2 s.
    fade_ = eng::tw::To([src] { return src ? src->volume : 0.f; },
                        [src](float v) {
                            if (src) src->volume = v;
                        },
                        0.f, kFadeSeconds)
                .SetEase(eng::Ease::Linear)
                .SetLink(host_.get())
                .OnComplete([src] {
                    if (src) src->Pause();
                });
}

void Music::UnPauseBgm() {
    if (!bgmAS) return;
    // Dropped without completing: the pause at its end must not come after this resume.
    fade_.Kill();
    eng::Ref<eng::AudioSource> src = bgmAS;
    src->UnPause();
    fade_ = eng::tw::To([src] { return src ? src->volume : 0.f; },
                        [src](float v) {
                            if (src) src->volume = v;
                        },
                        1.f, kFadeSeconds)
                .SetEase(eng::Ease::Linear)
                .SetLink(host_.get());
}
