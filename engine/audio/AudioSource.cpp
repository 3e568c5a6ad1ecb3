#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"

namespace eng {
namespace {
// The source whose clip is the music now. Only ever compared, never followed: a source clears it when it
// stops, is disabled or destroyed (by then a Ref to it would already read empty).
const AudioSource*& MusicOwner() {
    static const AudioSource* owner = nullptr;
    return owner;
}
}  // namespace

bool AudioSource::HoldsMusic() const {
    return MusicOwner() == this;
}

void AudioSource::Awake() {
    if (Engine::HasCurrent()) Engine::Current().Service<AudioService>();
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (clip.empty()) return;
    if (!loop) {
        AudioBackend::Current().PlaySound(clip, Clamp01(volume));
        return;
    }
    MusicOwner() = this;
    paused_ = false;
    sentVolume_ = Clamp01(volume);
    AudioBackend::Current().PlayMusic(clip, true, sentVolume_);
}

void AudioSource::Pause() {
    if (!HoldsMusic() || paused_) return;
    paused_ = true;
    AudioBackend::Current().PauseMusic();
}

void AudioSource::UnPause() {
    if (!HoldsMusic() || !paused_) return;
    paused_ = false;
    AudioBackend::Current().ResumeMusic();
}

void AudioSource::Stop() {
    if (!HoldsMusic()) return;
    MusicOwner() = nullptr;
    paused_ = false;
    AudioBackend::Current().StopMusic();
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) return;
    AudioBackend::Current().PlaySound(oneShotClip, Clamp01(volume * volumeScale));
}

bool AudioSource::isPlaying() const {
    return HoldsMusic() && !paused_;
}

void AudioSource::Update() {
    if (!HoldsMusic()) return;
    const float v = Clamp01(volume);
    if (v != sentVolume_) {
        sentVolume_ = v;
        AudioBackend::Current().SetMusicVolume(v);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace eng
