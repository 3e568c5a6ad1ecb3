#pragma once
// The card of one fighting role on a battle screen: its figure, attribute icon, name, value, restraint mark,
// parry caption and grey death cover. Built anew on each card every time a battle screen opens; a
// level-battle role (LBR) or a boss-battle role (BBR) is shown on it, shared with the slot's drag handler and
// the screen's role list, so damage shows everywhere.
#include <memory>

#include "battles/BossBattleRole.h"
#include "battles/LevelBattleRole.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RoleItem {
  public:
    // card: the card's root; index: its slot in the column (0-4). Throws eng::ResourceError naming a missing
    // part.
    RoleItem(eng::Node* card, int index);
    ~RoleItem();
    RoleItem(const RoleItem&) = delete;
    RoleItem& operator=(const RoleItem&) = delete;

    const std::shared_ptr<LevelBattleRole>& LBR() const { return lbr; }
    // Shows a level-battle role: figure, attribute, name, the screen's large figure of this slot, the value.
    void SetLBR(std::shared_ptr<LevelBattleRole> role);
    const std::shared_ptr<BossBattleRole>& BBR() const { return bbr; }
    void SetBBR(std::shared_ptr<BossBattleRole> role);

    // Redraws the value; at 0 or less the cover fills in 0.1 s, then the card turns grey; the figure stops at
    // once.
    void UpdateHpShow();
    void Restrain(bool on);
    // Removes the death cover and the grey.
    void RecoverColor();
    // The parry caption pops, rises and disappears.
    void ParryAnim();

    eng::Ref<eng::Node> transform;
    int index = 0;
    eng::Ref<eng::Text> hp;
    eng::Ref<eng::Text> name;
    eng::Ref<eng::Text> parry;
    eng::Ref<eng::Node> restrain;
    eng::Ref<eng::Image> frame;
    eng::Ref<eng::SkeletonFigure> icon;
    eng::Ref<eng::Image> att;
    eng::Ref<eng::Image> sword;
    eng::Ref<eng::Image> death;
    std::shared_ptr<BossBattleRole> bbr;
    std::shared_ptr<LevelBattleRole> lbr;

    // Where a card's figure rests, and where it sits while the card is highlighted as a drop target.
    static constexpr eng::Vec2 kIconPos{185, -30};
    static constexpr eng::Vec2 kIconHighlightPos{187.5f, -23};
    static constexpr int kParryTextId = 342;

  private:
    void ShowFigure(const std::string& skeleton);
    eng::Vec2 parryPos_;
    // The template's figure scale: the mirrored enemy scales are relative to it (the cards' figures are drawn
    // at this size).
    float iconScale_ = 1;
    eng::Liveness alive_;
};
