/*
 * Appends a record for each music start and counts the records whose call name matches exactly,
 * whatever their clip or volume.
 */
#include "engine/audio/NullAudio.h"

#include <algorithm>

namespace eng {

int NullAudio::Count(const std::string& call) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.call == call; }));
}

void NullAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
    calls.push_back({"PlayMusic", clip, volume, loop});
}

}  // namespace eng
