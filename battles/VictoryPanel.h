#pragma once
// The victory window of the level, arena and boss battles. It pays the reward as it opens, shows the five
// winning figures and, tapped once its reward line is fully shown, closes the battle and hands over to what
// follows: the chapter flow after a level battle, the card rewards after a boss battle, nothing after an
// arena battle. A boss's cards are owned from the opening, with its diamonds, so a game closed while the
// window waits for its tap loses none of them; the close only shows them. Resident: built once from
// kTemplate, reached as View::instance->victoryPanel.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class VictoryPanel {
  public:
    // The kinds of battle reward; Chapter.award[0] and ArenaEnemy.award[0] hold these numbers.
    enum class RewardType { Gold = 0, Diamond = 1, Product = 2, Power = 3, Mix = 4 };

    explicit VictoryPanel(eng::Node* root);
    ~VictoryPanel();
    VictoryPanel(const VictoryPanel&) = delete;
    VictoryPanel& operator=(const VictoryPanel&) = delete;

    // Pays at once and opens. count: the reward count as text (Mix:
    // "diamonds,advanced,normal,ids#ids,ids#ids"). role_0 .. role_4: skeleton names of the figures ("" hides
    // a figure).
    void OpenPanel(RewardType type, const std::string& count, const std::string& role_0,
                   const std::string& role_1, const std::string& role_2, const std::string& role_3,
                   const std::string& role_4);
    // A tap: ignored until the reward line is fully shown.
    void ClosePanel();
    void PlayAnim();

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Text> type_0, type_1, type_2;
    eng::Ref<eng::Text> des;
    eng::Ref<eng::Text> diamond, advance, normal;
    eng::Ref<eng::Text> title;
    eng::Ref<eng::Node> type_3;
    std::array<eng::Ref<eng::SkeletonFigure>, 5> roleArr;
    eng::Ref<eng::Node> bgLight;
    eng::Ref<eng::SkeletonFigure> spine;
    eng::Ref<eng::Node> downEff;
    eng::Ref<eng::CanvasGroup> cg;
    // The card ids of a Mix reward (owned since the opening), shown at the close.
    std::vector<std::string> cards;

    static constexpr const char* kTemplate = "Prefab/victoryPanel";
    static constexpr int kTitleTextId = 138;
    static constexpr int kHintTextId = 139;
    static constexpr int kProductTextId = 67;
    static constexpr int kPowerTextId = 132;

  private:
    void Pay(RewardType type, const std::string& count);
    eng::Liveness alive_;
};
