// The sprites the battle code names by itself are drawn by the art generator.
#include <gtest/gtest.h>

#include "engine/res/Resources.h"
#include "engine/res/SpriteCatalog.h"

namespace {

// The battle templates are in the main screen's template check; these are the sprites the battle code names.
TEST(BattleTemplates, SpritesTheCodeNamesExist) {
    eng::Resources::SetRoot(IDLE_ASSETS_DIR);
    eng::SpriteCatalog::Reset();
    for (const char* name :
         {"小关", "通过后暂时", "shop_3", "全体收益", "战斗力收益", "diamond", "att_0", "att_4"})
        EXPECT_NE(eng::SpriteCatalog::GetAtlasSprite("Atlas/sprite", name), nullptr) << name;
    for (const char* path : {"ChapterMap/map1", "ChapterMap/battle1", "SkillRole/skill_0"})
        EXPECT_NE(eng::SpriteCatalog::LoadSprite(path), nullptr) << path;
}

}  // namespace
