/*
 * Wires the sign-in panel's two buttons and pays the award when "btn" is clicked. SignIn reads the
 * award from Model, credits the wallet held by View, records the sign-in in LocalData and finally
 * broadcasts the event.
 */
#include "economy/rewards/SignInPanel.h"

#include <stdexcept>
#include <vector>

#include "economy/GamePanel.h"
#include "engine/base/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/View.h"

SignInPanel::SignInPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("SignInPanel needs the root of its template (got none)");
    r->SetActive(false);
    CloseButton::Wire(eng::Bind<eng::Button>(r, "closeBtn"), r);
    eng::Bind<eng::Button>(r, "btn").onClick.AddListener([this] { SignIn(); }, r);
}

void SignInPanel::SignIn() {
    if (!Model::instance || !View::instance || !View::instance->gamePanel) return;
    const std::vector<int> award =
        Model::instance->GlobalIntList("signInAward");  // checked at load: two numbers
    // Guards the two index reads below; a list of another length ends the call before anything is
    // paid or recorded.
    if (award.size() != 2) return;
    GamePanel& wallet = *View::instance->gamePanel;
    rewardGold = wallet.Income(award[0]);
    wallet.SetGold(BigNum::Add(wallet.Gold(), rewardGold));
    wallet.SetDiamond(eng::SaturateToInt(static_cast<double>(wallet.Diamond()) + award[1]));
    LocalData::SetBool("todayIsSign", true);
    LocalData::AddInt("signUpCount", 1);
    // Sent last, so listeners run after the wallet and the saved values have been updated.
    EventCenter::Broadcast(EventName::SignIn, 1);
}
