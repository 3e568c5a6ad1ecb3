/*
 * Holds the process-wide choice of audio backend as a non-owning pointer; while it is null,
 * Current returns one shared NullAudio.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/NullAudio.h"

namespace eng {
namespace {
AudioBackend*& Installed() {
    static AudioBackend* b = nullptr;
    return b;
}
}  // namespace

AudioBackend& AudioBackend::Current() {
    static NullAudio silent;
    AudioBackend* b = Installed();
    return b ? *b : silent;
}

void AudioBackend::SetCurrent(AudioBackend* backend) {
    Installed() = backend;
}

}  // namespace eng
