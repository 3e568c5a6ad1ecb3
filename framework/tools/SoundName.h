#pragma once
// The one-shot sounds; a value's name is its clip: "Music/" + name.
enum class SoundName { defeat = 0, victory = 1 };

inline const char* ClipName(SoundName name) {
    switch (name) {
        case SoundName::defeat:
            return "defeat";
        case SoundName::victory:
            return "victory";
    }
    return "defeat";
}
