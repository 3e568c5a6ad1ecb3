#pragma once
// The background music pieces; a value's name is its clip: "Music/" + name.
enum class BGMName { bgm = 0 };

inline const char* ClipName(BGMName name) {
    switch (name) {
        case BGMName::bgm:
            return "bgm";
    }
    return "bgm";
}
