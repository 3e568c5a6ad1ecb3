#pragma once
// Small lookups the battle screens share: texts, atlas sprites, skeleton paths and the table records of a
// role.
#include <string>
#include <string_view>

#include "engine/res/SpriteCatalog.h"
#include "framework/foundations/Model.h"

namespace battles {

inline const std::string& Text(int id) {
    static const std::string kNone;
    return Model::instance ? Model::instance->GetLanguage(id) : kNone;
}

// A sprite of the main atlas ("小关", "att_2").
inline eng::SpritePtr AtlasSprite(std::string_view name) {
    return eng::SpriteCatalog::GetAtlasSprite(Model::instance ? Model::instance->sprite : "Atlas/sprite",
                                              name);
}

inline std::string SkeletonPath(std::string_view skeleton) {
    return "SkeletonData/Role/" + std::string(skeleton);
}

inline std::string AttributeSprite(int attr) {
    return "att_" + std::to_string(attr);
}

// Table records by id; a missing one logs an error and gives none (the caller skips its step).
const Profit* FindProfit(int id);
const Monster* FindMonster(int id);

}  // namespace battles
