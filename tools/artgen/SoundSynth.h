#pragma once
// Synthesised clips as 16-bit mono WAV at 22050 Hz: "bgm" a calm tune that loops without a seam (whole bars,
// every note ends before the loop point), "victory" a rising fanfare, "defeat" a falling minor phrase,
// "click" a short blip, "coin" a bright two-note chime. Pure arithmetic: the same kind and length give the
// same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

class SoundSynth {
  public:
    static constexpr int kRate = 22050;
    static std::vector<int16_t> Make(const std::string& kind, float seconds);
    static std::vector<uint8_t> Wav(const std::vector<int16_t>& samples);
};

}  // namespace artgen
