/*
 * Draws one ranking row from the arena panel's state and forwards its button to that panel's
 * Challenge. The constructor only binds the parts and the click; the content comes from RushItem,
 * which can be called again whenever the ranking changes. The row is tied to a position, not to a
 * fighter, so the same object may show the player at one time and an opponent at another.
 */
#include "battles/arena/ArenaItem.h"

#include <string>

#include "battles/BattleLook.h"
#include "battles/arena/ArenaPanel.h"
#include "economy/GamePanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/shell/View.h"

ArenaItem::ArenaItem(eng::Node* row, int i) : transform(row), index(i) {
    if (!row) throw std::invalid_argument("ArenaItem needs its row (got none)");
    rankText = &eng::Bind<eng::Text>(row, "rankText");
    nameText = &eng::Bind<eng::Text>(row, "nameText");
    levelText = &eng::Bind<eng::Text>(row, "levelText");
    medal = &eng::Bind<eng::Image>(row, "medal");
    bgImage = &eng::Bind<eng::Image>(row, "");
    sprImg = &eng::Bind<eng::Image>(row, "sprImg");
    btn = eng::BindNode(row, "btn");
    // The click captures the index by value instead of this, so it does not depend on the
    // ArenaItem object and finds the panel at the time of the tap.
    const int at = index;
    eng::Bind<eng::Button>(row, "btn")
        .onClick.AddListener(
            [at] {
                if (View::instance && View::instance->arenaPanel) View::instance->arenaPanel->Challenge(at);
            },
            row);
}

void ArenaItem::RushItem() {
    ArenaPanel* arena = View::instance ? View::instance->arenaPanel : nullptr;
    // A row past the end of the ranking keeps whatever it showed before.
    if (!arena || index < 0 || index >= static_cast<int>(arena->state.rankArray.size())) return;
    const std::array<int, 2>& row = arena->state.rankArray[index];
    // Each ranking entry holds the fighter's id in [0] and the power in [1].
    power = row[1];
    rankText->text = std::to_string(index + 1);
    // Index 2 shows "3" with arenaMedal_3; index 3 shows "4" and hides the medal.
    const bool top = index < 3;
    medal->node()->SetActive(top);
    if (top) medal->sprite = battles::AtlasSprite("arenaMedal_" + std::to_string(index + 1));
    if (index == arena->state.playerRank) {
        bgImage->color = {150 / 255.f, 229 / 255.f, 236 / 255.f, 1};
        const std::string name = LocalData::GetString("playerName");
        nameText->text = name.empty() ? std::string(kDefaultPlayerName) : name;
        const GamePanel* game = View::instance->gamePanel;
        // The player's row shows the current power of the game panel, while the power field keeps
        // the value stored in the ranking.
        levelText->text = std::to_string(game ? game->Power() : 0);
        btn->SetActive(false);
        sprImg->node()->anchoredPosition = {172, 0};
        levelText->node()->anchoredPosition = {270, 0};
        return;
    }
    bgImage->color = top ? eng::Color{253 / 255.f, 223 / 255.f, 133 / 255.f, 1}
                         : eng::Color{210 / 255.f, 194 / 255.f, 168 / 255.f, 1};
    std::string name;
    if (const Model* model = Model::instance) {
        const auto it = model->arenaNameDic.find(row[0]);
        if (it != model->arenaNameDic.end()) name = it->second.name;
    }
    nameText->text = name;
    levelText->text = std::to_string(power);
    // The button and both positions are set back here because this row may have been the player's
    // at the last redraw.
    btn->SetActive(true);
    sprImg->node()->anchoredPosition = {172, 40};
    levelText->node()->anchoredPosition = {270, 40};
}
