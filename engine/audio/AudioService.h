#pragma once
// Silences the audio backend while the game is paused (in the background) and resumes it after, as it was.
#include "engine/core/Engine.h"

namespace eng {

class AudioService final : public EngineService {
  public:
    void OnPause(bool paused) override;
    void OnQuit() override;
};

}  // namespace eng
