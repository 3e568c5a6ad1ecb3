#pragma once
// The new-achievement popup: opened by the achievement watch once it has raised a row to level 1, it plays a
// short entrance (about 0.6 s, during which a tap does nothing) and pays the level-1 reward when tapped away.
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class NewAchievementPanel {
  public:
    // root: an instance of kTemplate on the canvas; its own button closes the popup.
    explicit NewAchievementPanel(eng::Node* root);
    ~NewAchievementPanel();
    NewAchievementPanel(const NewAchievementPanel&) = delete;
    NewAchievementPanel& operator=(const NewAchievementPanel&) = delete;

    void StartUp() {}
    // Shows achievement `achIndex` (its level is already raised).
    void OpenPanel(int achIndex);
    // The tap: nothing until the entrance is over; then closes and pays the level-1 reward.
    void ClosePanel();

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Image> lightImg, sprImg, starImg;
    eng::Ref<eng::Node> achRT, rewardRT;
    eng::Ref<eng::Text> titleText, nameText, rewardText, continueText;
    int achIndex = -1;
    bool canClosePanel = false;
    bool isShowing = false;

    static constexpr const char* kTemplate = "Prefab/Submodule/newAchievementPanel";

  private:
    void Entrance();
};
