/*
 * Fills the toast from a target row and plays it as one tween sequence on the root's x position.
 * The sequence is kept in toast_ so that a newer toast or the destructor can stop it, and
 * isShowing stays true until its last step.
 */
#include "economy/TargetFinishWindow.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"

TargetFinishWindow::TargetFinishWindow(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("TargetFinishWindow needs the root of its template (got none)");
    sprImg = &eng::Bind<eng::Image>(r, "sprImg");
    infoText = &eng::Bind<eng::Text>(r, "infoText");
    rewardText = &eng::Bind<eng::Text>(r, "rewardText");
    r->anchoredPosition.x = 0;
}

TargetFinishWindow::~TargetFinishWindow() {
    // The sequence's last callback writes to this object, so it must not outlive it.
    toast_.Kill();
}

void TargetFinishWindow::ShowFinishTargetWindow(const std::vector<float>& row) {
    if (!root) return;
    // The code below reads columns 0 to 3; a shorter row is logged and leaves the current toast
    // untouched.
    if (row.size() < 4) {
        eng::log::Error("TargetFinishWindow: a target row needs at least 4 numbers");
        return;
    }
    eng::Node* r = root.get();
    // Two sequences moving the same x would fight, so the old one ends first and the new one
    // starts again from 0.
    if (isShowing) toast_.Kill();
    isShowing = true;
    infoText->text = eng::Captions::Shown("等级达到") + eng::Format("{0}", row[0]);
    const std::string atlas = Model::instance ? Model::instance->otherSprite : "Atlas/otherSprite";
    sprImg->sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, "finishTarget_" + eng::Format("{0}", row[1]));
    if (row[2] == 1)
        rewardText->text = eng::Captions::Shown("产出收益x") + eng::Format("{0}", row[3]);
    else if (row[2] == 2)
        rewardText->text = eng::Captions::Shown("产出速度x") + eng::Format("{0}", row[3]);
    r->anchoredPosition.x = 0;
    // The toast takes 2 s in all: 0.25 in, 1.25 at rest and 0.5 out.
    eng::Sequence seq = eng::tw::NewSequence();
    seq.Append(eng::tw::DOAnchorPosX(r, kShownX, 0.25f).SetEase(eng::Ease::Linear));
    seq.AppendInterval(1.25f);
    seq.Append(eng::tw::DOAnchorPosX(r, 0, 0.5f).SetEase(eng::Ease::Linear));
    seq.AppendCallback([this] { isShowing = false; });
    seq.SetLink(r);
    toast_ = seq;
}
