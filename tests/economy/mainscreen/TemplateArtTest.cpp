// Every sprite the main screen's templates name is drawn by the art generator (a missing one would only
// warn).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/res/Resources.h"
#include "engine/res/SpriteCatalog.h"

namespace fs = std::filesystem;

namespace {

void CollectSprites(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "sprite" && value.is_string())
                out.push_back(value.get<std::string>());
            else
                CollectSprites(value, out);
        }
    } else if (node.is_array()) {
        for (const auto& item : node) CollectSprites(item, out);
    }
}

TEST(MainScreenTemplates, NameOnlySpritesThatExist) {
    eng::Resources::SetRoot(IDLE_ASSETS_DIR);
    eng::SpriteCatalog::Reset();
    std::vector<std::string> templates = {
        "Prefab/gamePanel",    "Prefab/profitItem",          "Prefab/unlockProfit",       "Prefab/adBtn",
        "Prefab/profilePanel", "Prefab/Submodule/giftPanel", "Prefab/Submodule/shopPanel"};
    for (const auto& entry : fs::directory_iterator(fs::path(IDLE_ASSETS_DIR) / "Prefab" / "ProfitBg"))
        templates.push_back("Prefab/ProfitBg/" + entry.path().stem().string());
    // The reward popup, the cards and the bonus income.
    templates.insert(
        templates.end(),
        {"Prefab/rewardPanel", "Prefab/Submodule/propbarPanel", "Prefab/Submodule/propbarPanelItem",
         "Prefab/Submodule/propbarUseShowPanel", "Prefab/profitBuffItem", "Prefab/Submodule/flyBox",
         "Prefab/offlinePanel", "Prefab/Submodule/signInPanel"});
    // The transmigration, the gift tab's pages, the shop's promotion and awaken pages and the target toast.
    templates.insert(templates.end(),
                     {"Prefab/transmigrationPanel", "Prefab/Submodule/targetPanel",
                      "Prefab/Submodule/targetPanelProfitItem", "Prefab/Submodule/targetPanelTargetItem",
                      "Prefab/Submodule/targetFinishWindow", "Prefab/Submodule/strengthenPanel",
                      "Prefab/Submodule/strengthenPanelItem", "Prefab/Submodule/promotionPanel",
                      "Prefab/Submodule/promotionPanelItem", "Prefab/Submodule/awakenPanel",
                      "Prefab/Submodule/awakenPanelItem"});
    // The level map and the level battle.
    templates.insert(
        templates.end(),
        {"Prefab/levelPanel", "Prefab/levelItem", "Prefab/levelDialog", "Prefab/enterLevelAnim",
         "Prefab/nextChapter", "Prefab/levelBattlePanel", "Prefab/victoryPanel", "Prefab/defeatPanel",
         "Prefab/restrainPanel", "Prefab/Battle/roleCard", "Prefab/Battle/benchSlot"});
    // The chests, the wheel and the card reveal.
    templates.insert(
        templates.end(),
        {"Prefab/Submodule/treasureChestShowResultPanel", "Prefab/Submodule/treasureChestShowResultPanelItem",
         "Prefab/Submodule/treasureChestPanel", "Prefab/Submodule/lotteryPanel", "Prefab/card/purple"});
    // The goals: achievements, their popups, daily and main tasks.
    templates.insert(templates.end(),
                     {"Prefab/Submodule/achievementPanel", "Prefab/Submodule/achievementPanelItem",
                      "Prefab/Submodule/achievementPanelItemInfoPanel",
                      "Prefab/Submodule/newAchievementPanel", "Prefab/Submodule/dailyTaskPanel",
                      "Prefab/Submodule/dailyTaskItem", "Prefab/Submodule/mainTaskPanel"});
    // The tutorial overlay and its end reward.
    templates.insert(templates.end(), {"Prefab/guide", "Prefab/Submodule/guideRewardPanel"});
    int checked = 0;
    for (const std::string& path : templates) {
        std::ifstream in(fs::path(IDLE_ASSETS_DIR) / (path + ".json"));
        ASSERT_TRUE(in) << path;
        std::vector<std::string> sprites;
        CollectSprites(nlohmann::json::parse(in), sprites);
        for (const std::string& sprite : sprites) {
            EXPECT_NE(eng::SpriteCatalog::Find(sprite), nullptr) << path << " names " << sprite;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
