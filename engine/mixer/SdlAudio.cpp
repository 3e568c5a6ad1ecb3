/*
 * Plays one music stream and overlapping sounds through SDL_mixer. Instances come from Open, which
 * starts the audio subsystem and then the device; the destructor undoes this in reverse. Sounds
 * stay cached in chunks_ until destruction, while music is loaded afresh by each PlayMusic. The
 * flags musicPaused_ and appPaused_ are kept apart, and music runs only while both are false.
 */
#include "engine/mixer/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/res/Resources.h"

namespace eng {
namespace {
// Adding 0.5 rounds to the nearest step: 0.7 * 128 = 89.6 becomes 90, where plain truncation would
// give 89.
int MixVolume(float v) {
    return static_cast<int>(Clamp01(v) * MIX_MAX_VOLUME + 0.5f);
}

// Turns a failed lookup into an empty name, so callers skip the clip instead of handling an
// exception.
std::string ClipFile(const std::string& clip) {
    try {
        return Resources::FilePath(clip, ".wav");
    } catch (const ResourceError& e) {
        log::WarningOnce(e.what());
        return "";
    }
}
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::Info(std::string("no audio device: ") + Mix_GetError());
        // Balances the successful SDL_InitSubSystem above, as no object will exist to do it later.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
    // Playback stops before anything is freed, and the clips are freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [clip, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
    // Runs before the new clip is looked up, so a clip that fails to load leaves silence, not the
    // old music.
    StopMusic();
    const std::string file = ClipFile(clip);
    if (file.empty()) return;
    music_ = Mix_LoadMUS(file.c_str());
    if (!music_) {
        log::WarningOnce("music " + clip + " cannot be loaded: " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(music_, loop ? -1 : 1);
    musicPaused_ = false;
    // Music started while the app is paused waits; SetAppPaused(false) then resumes it because
    // musicPaused_ is false.
    if (appPaused_) Mix_PauseMusic();
}

void SdlAudio::SetMusicVolume(float volume) {
    Mix_VolumeMusic(MixVolume(volume));
}

void SdlAudio::PauseMusic() {
    musicPaused_ = true;
    Mix_PauseMusic();
}

void SdlAudio::ResumeMusic() {
    musicPaused_ = false;
    if (!appPaused_) Mix_ResumeMusic();
}

void SdlAudio::StopMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPaused_ = false;
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::string file = ClipFile(clip);
    if (!file.empty()) c = Mix_LoadWAV(file.c_str());
    if (!c) log::WarningOnce("sound " + clip + " cannot be loaded: " + Mix_GetError());
    // A failed load is stored as nullptr too, so the file is not tried again on each play.
    chunks_[clip] = c;
    return c;
}

void SdlAudio::PlaySound(const std::string& clip, float volume) {
    if (appPaused_) return;
    Mix_Chunk* c = Chunk(clip);
    if (!c) return;
    const int channel = Mix_PlayChannel(-1, c, 0);
    // Volume belongs to the channel and would otherwise carry over from the sound it played
    // before.
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudio::SetAppPaused(bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        if (!musicPaused_) Mix_ResumeMusic();
    }
}

}  // namespace eng
