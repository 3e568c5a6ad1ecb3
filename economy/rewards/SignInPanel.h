#pragma once
// The daily sign-in panel: built at start-up and left inactive; nothing in the game opens it. Its "btn" pays
// the award ("signInAward": seconds of income, then diamonds), marks "todayIsSign", counts "signUpCount" and
// broadcasts SignIn; its "closeBtn" closes it.
#include "engine/core/Node.h"
#include "framework/foundations/BigNum.h"

class SignInPanel {
  public:
    // root: an instance of kTemplate. Makes it inactive. Throws eng::ResourceError naming a missing part.
    explicit SignInPanel(eng::Node* root);

    // The award.
    void SignIn();

    eng::Ref<eng::Node> root;
    BigNum::Value rewardGold{0, 0};

    static constexpr const char* kTemplate = "Prefab/Submodule/signInPanel";
};
