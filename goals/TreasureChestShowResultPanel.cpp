/*
 * Runs a card reveal from the hand-in of ids to the hand-over after closing. Both OpenPanel
 * entries pass through Open, which checks the ids and fixes the counts. The chest entry then runs
 * a chain of tween callbacks from ChestDrop to ChestFlash, while the list entry goes straight to
 * LayoutAndDeal. Cards report their taps to OnCardTurned, the last one unlocks the background, and
 * a tap there sends the cards to the counter until the last arrival calls ClosePanel. StartUp has
 * to come before an opening, since it builds the pool the deal draws from.
 */
#include "goals/TreasureChestShowResultPanel.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/foundations/TextParse.h"
#include "framework/shell/Controller.h"
#include "framework/tools/Tool.h"
#include "goals/TreasureChestShowResultPanelItem.h"

namespace {

// Half the canvas height in whole units.
float HalfScreenHeight() {
    // Falls back to the engine's screen height while Tool has no height yet. A height of 1335
    // gives 667.
    const float h = Tool::instance().screenHeight > 0 ? Tool::instance().screenHeight
                                                      : static_cast<float>(eng::Screen::height());
    return std::floor(h / 2);
}

// The chest's shake: it tilts back and forth through this pattern.
constexpr float kShake[4] = {0, -7.5f, 0, 7.5f};
// Three full rounds of the pattern and two more steps: the last one, step 13, uses entry 13 % 4 =
// 1 and leaves the chest at -7.5 degrees, so ChestShake ends with a turn back to 0.
constexpr int kShakeSteps = 14;

}  // namespace

// Hiding is done with a zero scale, not by switching nodes off, and the later steps show the parts
// by setting the scale back to 1.
TreasureChestShowResultPanel::TreasureChestShowResultPanel(eng::Node* r) : transform(r) {
    if (!r)
        throw std::invalid_argument("TreasureChestShowResultPanel needs the root of its template (got none)");
    cg = &eng::Bind<eng::CanvasGroup>(r, "");
    propBtn = eng::BindNode(r, "propBtn");
    propCountText = &eng::Bind<eng::Text>(r, "propBtn/countText");
    if (Model::instance) eng::Bind<eng::Text>(r, "propBtn/nameText").text = Model::instance->GetLanguage(112);
    desText = eng::BindNode(r, "desText");
    bgImg = eng::BindNode(r, "bgImg");
    btn = eng::BindNode(r, "btn");
    itemCanvasRT = eng::BindNode(r, "itemCanvas");
    treasureChestImg = eng::BindNode(r, "treasureChestImg");
    lightImg = &eng::Bind<eng::Image>(r, "lightImg");
    bgLightImage = eng::BindNode(r, "bgLightImage");
    r->localScale = {0, 0, 0};
    propBtn->localScale = {0, 0, 0};
    btn->localScale = {0, 0, 0};
    eng::Bind<eng::Button>(r, "btn").onClick.AddListener([this] { OpenAll(); }, r);
    eng::Bind<eng::Button>(r, "bgImg").onClick.AddListener([this] { OnBackground(); }, r);
}

TreasureChestShowResultPanel::~TreasureChestShowResultPanel() {
    // The collecting routine calls CollectNext on this panel, so it has to end before the members
    // go.
    StopRoutines();
    // Tween callbacks reach this panel.
    for (eng::Node* n : {transform.get(), treasureChestImg.get(), propBtn.get()})
        if (n) eng::tw::KillAll(n);
    // The colour and fade tweens are started on the image and the canvas group themselves, not on
    // their nodes, so each needs a kill of its own.
    if (lightImg) eng::tw::KillAll(lightImg.get());
    if (cg) eng::tw::KillAll(cg.get());
}

// The loop begins at the current pool size, so a repeated call adds no second set of cards.
void TreasureChestShowResultPanel::StartUp() {
    for (int k = static_cast<int>(itemsList.size()); k < kPoolSize; ++k) {
        eng::Node* card =
            eng::Templates::Instantiate(TreasureChestShowResultPanelItem::kTemplate, itemCanvasRT.get());
        itemsList.push_back(
            std::make_unique<TreasureChestShowResultPanelItem>(card, k, [this] { OnCardTurned(); }));
    }
    const float w = Tool::instance().screenWidth > 0 ? Tool::instance().screenWidth
                                                     : static_cast<float>(eng::Screen::width());
    const float h = Tool::instance().screenHeight > 0 ? Tool::instance().screenHeight
                                                      : static_cast<float>(eng::Screen::height());
    if (eng::Node* glow = bgLightImage.get()) {
        // One factor for both axes keeps the glow's proportions: a glow 500 high on a screen of
        // 1500 is scaled by 3. A height of 0 is skipped because it would be a division by zero.
        const float own = glow->RectSize().y;
        if (own > 0) glow->localScale = {h / own, h / own, 1};
    }
    bgImg->sizeDelta = {1.5f * w, 1.5f * h};
}

// Adds up the second number of each owned entry, so several copies of one card count separately.
// Without a model the total is 0.
int TreasureChestShowResultPanel::OwnedCardCount() {
    int total = 0;
    if (Model::instance)
        for (const auto& entry : Model::instance->havePropList) total += entry[1];
    return total;
}

// ---- opening ----

void TreasureChestShowResultPanel::OpenPanel(const std::vector<int>& props) {
    // On false Open has already closed the reveal, so nothing may be animated here.
    if (!Open(props)) return;
    eng::Node* chest = treasureChestImg.get();
    chest->SetActive(true);
    // The shake's step count and pattern position start over, as an earlier reveal leaves them at
    // its own end values.
    c = 0;
    t = 0;
    lightImg->color = {0.3568f, 0.7019f, 0.9803f, 0};
    eng::tw::KillAll(chest);
    chest->localScale = {1, 1, 1};
    // The chest starts above the centre, whatever the sign of the difference: from y = -275 with a
    // half height of 667 it is |-942| = 942, and ChestDrop brings it down from there.
    chest->anchoredPosition = {0, std::abs(chest->anchoredPosition.y - HalfScreenHeight())};
    ChestDrop();
}

void TreasureChestShowResultPanel::OpenPanel(const std::vector<std::string>& props, Grant grant) {
    std::vector<int> ids;
    ids.reserve(props.size());
    for (const std::string& text : props) {
        const auto id = TextParse::ParseInt(text);
        if (!id || !Model::instance || !Model::instance->treasureChestPropDic.count(*id)) {
            eng::log::Error("TreasureChestShowResultPanel: \"" + text +
                            "\" is not a card id of Data/item; none of the reveal's cards is granted");
            // With the list emptied, the grant loop below has nothing to do and Open takes its
            // path for an empty hand-in, which also runs the hand-over.
            ids.clear();
            break;
        }
        ids.push_back(*id);
    }
    // Granting comes before Open because Open reads the owned total as the counter's final value.
    // An id listed twice is granted twice. The model is not tested again: without one, the first
    // id would have emptied the list.
    if (grant == Grant::now)
        for (int id : ids) Model::instance->HavePropListAdd(id);
    if (!Open(ids)) return;
    propBtn->localScale = {0, 0, 0};
    btn->localScale = {0, 0, 0};
    LayoutAndDeal();
}

bool TreasureChestShowResultPanel::Open(std::vector<int> props) {
    StopRoutines();
    // A fade still pending from the last close would end by scaling the root to 0 and so hide the
    // new reveal.
    eng::tw::KillAll(cg.get());
    fade_ = {};
    if (props.empty()) {
        // Nothing to show: the reveal is over at once, hand-over included.
        ClosePanel();
        return false;
    }
    for (int id : props) {
        if (!Model::instance || !Model::instance->treasureChestPropDic.count(id)) {
            eng::log::Error("TreasureChestShowResultPanel: card " + std::to_string(id) +
                            " is not in Data/item; nothing is shown");
            ClosePanel();
            return false;
        }
    }
    const int handed = static_cast<int>(props.size());
    if (handed > kPoolSize)
        eng::log::Error("TreasureChestShowResultPanel: " + std::to_string(handed) +
                        " cards handed in, only " + std::to_string(kPoolSize) + " are shown (all are owned)");
    // Only dealt cards can be tapped and collected, so every later loop and count runs on this
    // number and not on the number handed in.
    dealt_ = std::min(handed, kPoolSize);
    collected_ = 0;
    cg->alpha = 1;
    canTouch = false;
    desText->SetActive(false);
    transform->localScale = {1, 1, 1};
    // Read after the root is back at full scale: under a root scaled to 0 the counter's world
    // position would collapse onto the root's, and the cards would fly there.
    propBtnPos = propBtn->position();
    showProps = std::move(props);
    // Covers the whole pool, so cards of a larger earlier reveal do not stay visible beside a
    // smaller one.
    for (auto& item : itemsList) item->root->localScale = {0, 0, 0};
    // The cards are owned by now, so the counter starts at the total less the hand-in. With 40
    // owned after 15 were handed in it starts at 25, eleven arrivals bring it to 36, and the
    // twelfth sets it to 40.
    ownedAfter_ = OwnedCardCount();
    propCount = ownedAfter_ - handed;
    propCountText->text = std::to_string(propCount);
    showCount = 0;
    maxCount = dealt_;
    return true;
}

// ---- the chest ----

void TreasureChestShowResultPanel::ChestDrop() {
    eng::Node* chest = treasureChestImg.get();
    eng::tw::DORotate(chest, 0.f, 0.25f).OnComplete([this, chest] {
        // The tilt takes 0.5 s but the fall only 0.25 s. The handle is kept so that ChestBounce
        // can stop the tilt alone when the chest lands.
        chestTilt_ = eng::tw::DORotate(chest, -5.f, 0.5f);
        eng::tw::DOAnchorPosY(chest, kChestRestY, 0.25f).OnComplete([this] { ChestBounce(); });
    });
}

void TreasureChestShowResultPanel::ChestBounce() {
    eng::Node* chest = treasureChestImg.get();
    // The landing cuts the tilt short.
    chestTilt_.Kill();
    // The height is read once and captured, so the hop returns to exactly where it began. Up and
    // down take 0.15 s each, as long together as the 0.3 s turn whose end starts ChestSettle.
    const float y = chest->anchoredPosition.y;
    eng::tw::DOAnchorPosY(chest, y + 20, 0.15f).OnComplete([chest, y] {
        eng::tw::DOAnchorPosY(chest, y, 0.15f);
    });
    eng::tw::DORotate(chest, 3.25f, 0.3f).OnComplete([this] { ChestSettle(); });
}

void TreasureChestShowResultPanel::ChestSettle() {
    eng::Node* chest = treasureChestImg.get();
    const float y = chest->anchoredPosition.y;
    eng::tw::DOAnchorPosY(chest, y + 5, 0.1f).OnComplete([chest, y] {
        eng::tw::DOAnchorPosY(chest, y, 0.1f);
    });
    eng::tw::DORotate(chest, 0.f, 0.2f).OnComplete([this, chest] {
        // The chest already stands at 0 degrees, so this second turn moves nothing and serves as a
        // 0.2 s pause before the shake.
        eng::tw::DORotate(chest, 0.f, 0.2f).OnComplete([this] { ChestShake(); });
    });
}

// Each call starts one 0.025 s turn and is called again by its completion, so the 14 steps take
// about 0.35 s before the closing turn leads to ChestFlash.
void TreasureChestShowResultPanel::ChestShake() {
    eng::Node* chest = treasureChestImg.get();
    if (c >= kShakeSteps) {
        eng::tw::DORotate(chest, 0.f, 0.0375f).OnComplete([this] { ChestFlash(); });
        return;
    }
    const float z = kShake[t];
    ++c;
    t = (t + 1) % 4;
    eng::tw::DORotate(chest, z, 0.025f).OnComplete([this] { ChestShake(); });
}

void TreasureChestShowResultPanel::ChestFlash() {
    eng::Node* chest = treasureChestImg.get();
    lightImg->color = {0.3568f, 0.7019f, 0.9803f, 0};
    eng::tw::DOScale(chest, 1.2f, 0.1f).OnComplete([chest] { eng::tw::DOScale(chest, 1.f, 0.1f); });
    // The chest is switched off once the light has reached full white, which covers its
    // disappearance. The deal waits until the light has faded out again, about 0.55 s after the
    // flash began.
    eng::tw::DOColor(lightImg.get(), eng::Color{1, 1, 1, 1}, 0.35f).OnComplete([this, chest] {
        chest->SetActive(false);
        eng::tw::DOFade(lightImg.get(), 0.f, 0.1f).SetDelay(0.1f).OnComplete([this] { LayoutAndDeal(); });
    });
}

// ---- the deal ----

eng::Vec2 TreasureChestShowResultPanel::LayoutPosition(int count, int index) {
    constexpr float W = 300, H = 425;
    switch (count) {
        case 1:
            return {0, 0};
        case 2:
            return {index == 0 ? -W / 2 : W / 2, 0};
        case 3: {
            // The first card takes the middle, the second the left and the third the right.
            constexpr eng::Vec2 at[3] = {{0, 0}, {-W, 0}, {W, 0}};
            return at[std::clamp(index, 0, 2)];
        }
        case 4: {
            constexpr eng::Vec2 at[4] = {{-W, H}, {W, H}, {-W, -H}, {W, -H}};
            return at[std::clamp(index, 0, 3)];
        }
        case 5: {
            constexpr eng::Vec2 at[5] = {{-W, H}, {W, H}, {0, 0}, {-W, -H}, {W, -H}};
            return at[std::clamp(index, 0, 4)];
        }
        default:
            break;
    }
    // Six and more: rows of three from the top, the last row centred, the rows centred on y = 0.
    count = std::clamp(count, 6, kPoolSize);
    index = std::clamp(index, 0, count - 1);
    // Rounds up: 10 cards make 4 rows. Their heights run from (1.5 - 0) * 425 = 637.5 down to
    // -637.5.
    const int rows = (count + 2) / 3;
    const int row = index / 3, col = index % 3;
    const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * H;
    // The last row takes what is left. With 8 cards it holds 2, placed at x = -150 and 150; with
    // 10 it holds 1, which keeps x = 0.
    const int inRow = row == rows - 1 ? count - row * 3 : 3;
    float x = 0;
    if (inRow == 3)
        x = static_cast<float>(col - 1) * W;
    else if (inRow == 2)
        x = col == 0 ? -W / 2 : W / 2;
    return {x, y};
}

void TreasureChestShowResultPanel::LayoutAndDeal() {
    itemCanvasRT->localScale = eng::Vec3{1, 1, 1} * LayoutScale(dealt_);
    // The cards start 300 units under the lower edge: with a half height of 667 that is y = -967.
    // They are children of the item canvas, so its scale applies to the start and the targets
    // alike.
    const eng::Vec2 start{0, -HalfScreenHeight() - 300};
    // Every card is reset before the first one is dealt. The second bound keeps the index inside
    // the pool when it holds fewer cards than were dealt.
    for (int k = 0; k < dealt_ && k < static_cast<int>(itemsList.size()); ++k)
        itemsList[static_cast<size_t>(k)]->Reset(showProps[static_cast<size_t>(k)], LayoutPosition(dealt_, k),
                                                 start);
    eng::Node* chest = treasureChestImg.get();
    eng::tw::KillAll(chest);
    chest->anchoredPosition = {0, kChestRestY};
    eng::tw::DOAnchorPosY(chest, kChestRestY - 10, 0.05f);
    eng::tw::DOScale(chest, 1.1f, 0.05f).OnComplete([chest] { eng::tw::DOScale(chest, 1.f, 0.05f); });
    for (int k = 0; k < dealt_ && k < static_cast<int>(itemsList.size()); ++k)
        itemsList[static_cast<size_t>(k)]->Deal();
    // The open-all button waits 0.25 s because a card ignores taps until its 0.1 s flight is over;
    // pressed earlier, it would turn none of them. The callback holds its own reference and tests
    // it, as the button may be gone by then.
    Tool::instance().Delay(
        0.25f,
        [b = btn] {
            if (b) b->localScale = {1, 1, 1};
        },
        transform.get());
}

// ---- turning ----

void TreasureChestShowResultPanel::OnCardTurned() {
    // Called when a card accepts its tap, before its turn has played. A card accepts one tap per
    // deal, so the count reaches maxCount exactly when no card is left face down and untapped.
    ++showCount;
    if (showCount >= maxCount) {
        canTouch = true;
        desText->SetActive(true);
    }
}

void TreasureChestShowResultPanel::OpenAll() {
    btn->localScale = {0, 0, 0};
    // Cards tapped before ignore this call, so they are not counted twice: with 5 of 12 already
    // turned, the other 7 bring showCount to 12.
    for (int k = 0; k < dealt_ && k < static_cast<int>(itemsList.size()); ++k)
        itemsList[static_cast<size_t>(k)]->Tap();
    desText->SetActive(true);
}

// ---- collecting ----

void TreasureChestShowResultPanel::OnBackground() {
    if (!canTouch) return;
    // Locked at once, so that a second tap cannot start a second collecting routine.
    canTouch = false;
    collected_ = 0;
    if (!Controller::instance) return;
    collectRoutine_ = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(
        dealt_, 0.1f, [this] { CollectNext(); }, nullptr, transform.get()));
}

// The panel's own count picks the card, and a call after the last card does nothing.
void TreasureChestShowResultPanel::CollectNext() {
    if (collected_ >= dealt_) return;
    const int k = collected_++;
    // Decided at departure and captured by value, because collected_ moves on while cards are in
    // the air. All flights take equally long, so the card that leaves last also arrives last.
    const bool last = collected_ == dealt_;
    itemsList[static_cast<size_t>(k)]->Collect(propBtnPos, [this, last] { OnCardArrived(last); });
}

void TreasureChestShowResultPanel::OnCardArrived(bool last) {
    // The last card brings the counter to the total, cards beyond the pool included.
    propCount = last ? ownedAfter_ : propCount + 1;
    propCountText->text = std::to_string(propCount);
    eng::Node* counter = propBtn.get();
    // Arrivals can follow each other as fast as the pulse plays, so the running pulse is dropped
    // and the scale set back to 1 before the next one starts.
    eng::tw::KillAll(counter);
    counter->localScale = {1, 1, 1};
    eng::tw::DOScale(counter, 1.1f, 0.1f).OnComplete([this, counter, last] {
        counter->localScale = {1, 1, 1};
        if (!last) return;
        eng::tw::DOScale(counter, 0.f, 0.25f).OnComplete([this, counter] {
            eng::tw::KillAll(counter);
            counter->localScale = {0, 0, 0};
            ClosePanel();
        });
    });
}

// ---- closing ----

void TreasureChestShowResultPanel::ClosePanel() {
    StopRoutines();
    if (cg && transform) {
        eng::Node* root = transform.get();
        // The root is scaled to 0 only after the 0.5 s delay and the 0.25 s fade. Until then its
        // background still covers the screen. The handle lets a new opening forget this fade.
        fade_ = eng::tw::DOFade(cg.get(), 0.f, 0.25f).SetDelay(0.5f).OnComplete([root] {
            root->localScale = {0, 0, 0};
        });
    }
    for (int k = 0; k < dealt_ && k < static_cast<int>(itemsList.size()); ++k)
        itemsList[static_cast<size_t>(k)]->Clear();
    showProps.clear();
    // Runs right away, while the fade is still waiting, and also when Open closes an empty or
    // rejected reveal.
    if (bossHandOver) bossHandOver();
}

// The handle is cleared afterwards, so repeated calls from Open, ClosePanel and the destructor
// find nothing to stop.
void TreasureChestShowResultPanel::StopRoutines() {
    if (collectRoutine_ && Controller::instance) Controller::instance->StopCoroutine(collectRoutine_);
    collectRoutine_ = {};
}
