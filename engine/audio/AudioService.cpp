/*
 * Forwards the engine's pause and quit events to whichever audio backend is installed then.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/AudioBackend.h"

namespace eng {

void AudioService::OnPause(bool paused) {
    AudioBackend::Current().SetAppPaused(paused);
}

void AudioService::OnQuit() {
    AudioBackend::Current().StopMusic();
}

}  // namespace eng
