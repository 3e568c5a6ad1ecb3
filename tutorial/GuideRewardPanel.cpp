/*
 * Builds, fills and settles a reward pop-up whose life runs from Create through Start to one
 * effective Claim. The factory given to the registry turns template fields into a component, and
 * Start then binds the children and wires the button to Claim. Two guards split the work there:
 * claimed_ stops repeat taps on this instance, while the saved flag stops a second payment by
 * another instance. The pop-up removes itself once its shrink ends.
 */
#include "tutorial/GuideRewardPanel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "economy/GamePanel.h"
#include "engine/res/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Captions.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/foundations/LocalData.h"
#include "framework/shell/View.h"
#include "framework/tools/CurrencyAnim.h"

namespace {

constexpr const char* kSavedFlag = "guideReward";

}  // namespace

void GuideRewardPanel::Register() {
    eng::ComponentRegistry::Register(
        "GuideRewardPanel",
        eng::ComponentRegistry::Factory([](const nlohmann::json& fields) -> std::unique_ptr<eng::Component> {
            auto panel = std::make_unique<GuideRewardPanel>();
            // One key is accepted and anything else throws, so a misspelt field is reported
            // instead of leaving the default in force. An empty object passes and keeps
            // kDefaultRewardCount.
            for (const auto& [key, value] : fields.items()) {
                // The range is tested as int64_t before narrowing to int: 100 passes, while -1 and
                // 2147483648 both throw.
                if (key == "rewardCount" && value.is_number_integer() && value.get<int64_t>() >= 0 &&
                    value.get<int64_t>() <= INT_MAX)
                    panel->rewardCount = value.get<int>();
                else
                    throw eng::ResourceError("GuideRewardPanel: unknown or mistyped field \"" + key +
                                             "\" (rewardCount: a whole number of diamonds, 0 or more)");
            }
            return panel;
        }));
}

eng::Node* GuideRewardPanel::Create(eng::Node* viewRoot) {
    if (!viewRoot) return nullptr;
    // One at a time: the reward is paid once, so a second pop-up would only be a second close to tap.
    const std::string name = std::string(kTemplate).substr(std::string(kTemplate).rfind('/') + 1) + "(Clone)";
    // The search goes by node name, "guideRewardPanel(Clone)", so it depends on Instantiate naming
    // its clones that way.
    if (viewRoot->Find(name)) return nullptr;
    return eng::Templates::Instantiate(kTemplate, viewRoot);
}

void GuideRewardPanel::Start() {
    eng::Node* root = node();
    eng::Button& button = eng::Bind<eng::Button>(root, "btn");
    btn_ = button.node();
    button.onClick.AddListener([this] { Claim(); }, root);
    eng::Bind<eng::Text>(root, "title").text = eng::Captions::Shown("引导奖励");
    eng::Bind<eng::Text>(root, "des_0").text = eng::Captions::Shown("恭喜你通过新手引导");
    eng::Bind<eng::Text>(root, "des_1").text = eng::Captions::Shown("这是你的奖励");
    eng::Bind<eng::Text>(root, "count").text = std::to_string(rewardCount);
    if (View::instance) View::instance->OpenPanel(root, PanelAnim::OpenType::Type_1);
}

void GuideRewardPanel::Claim() {
    if (claimed_) return;
    claimed_ = true;
    // A reward already saved as claimed (another pop-up of an earlier close) is not paid again.
    const bool alreadyPaid = LocalData::GetBool(kSavedFlag);
    // Written only after the read above; the other way round, the first claim would find its own
    // flag and pay nothing.
    LocalData::SetBool(kSavedFlag, true);
    View* view = View::instance;
    if (!alreadyPaid && view && view->gamePanel) {
        GamePanel& wallet = *view->gamePanel;
        // Saturates: a wallet near the top of the counter keeps its maximum instead of wrapping round.
        const int64_t sum = static_cast<int64_t>(wallet.Diamond()) + rewardCount;
        // With 2147483600 diamonds and a reward of 100, the 64-bit sum 2147483700 is cut to
        // 2147483647.
        wallet.SetDiamond(static_cast<int>(std::min<int64_t>(sum, INT_MAX)));
        if (view->diamondAnim && btn_) view->diamondAnim->PlayCurrencyAnim(btn_->position());
    }
    eng::Node* root = node();
    if (view) view->ClosePanel(root, PanelAnim::CloseType::Type_1);
    // The callback holds a Ref and tests it, since the node may already be gone when the shrink
    // ends.
    eng::tw::DOScale(root, 0.0f, kShrinkSeconds).OnComplete([root = eng::Ref<eng::Node>(root)] {
        if (root) eng::Destroy(root.get());
    });
}
