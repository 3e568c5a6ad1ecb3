/*
 * Keeps the player's current main task on screen and pays its reward. ChangePanel loads the task
 * that `index` names, RushValue measures it through Progress, and DrawGoal writes the numbers.
 * Game events call RushValue alone, which moves the slider and canReceive, while the labels and
 * the claim button wait for the next ChangePanel. A claim runs from OnTaskBtn to Rewawrd, which
 * saves the next index and then redraws. Order matters: mainTask first, then tempDen parsed from
 * its param, then moleculeCount filled by Progress, because DrawGoal reads all three. Once
 * "RewardAllTask" is saved, nothing is claimable any more.
 */
#include "goals/MainTaskPanel.h"

#include <algorithm>
#include <cmath>

#include "battles/LevelPanel.h"
#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/View.h"
#include "goals/GoalRewards.h"

namespace {

// Without a Model the reference goes to a static empty string, so callers may hold it beyond the
// call.
const std::string& Text(int id) {
    static const std::string kNone;
    return Model::instance ? Model::instance->GetLanguage(id) : kNone;
}

// The "#" parts of a param as floats (a part that is no number reads as 0, logged).
std::vector<float> Parts(const std::string& param) {
    // "3#2" gives {3, 2}. An empty param still makes one pass and gives {0}, and a trailing "#"
    // adds a last 0, so the list has at least one entry.
    std::vector<float> out;
    size_t from = 0;
    while (from <= param.size()) {
        // With no further "#", find returns npos and the minimum turns it into the end of the
        // string. `from` then becomes size + 1, which ends the loop.
        const size_t to = std::min(param.find('#', from), param.size());
        const std::string part = param.substr(from, to - from);
        try {
            out.push_back(std::stof(part));
        } catch (const std::exception&) {
            eng::log::Error("MainTaskPanel: param part \"" + part + "\" is no number; read as 0");
            out.push_back(0);
        }
        from = to + 1;
    }
    return out;
}

// Progress as a share from 0 to 1: 3 of 5 gives 0.6, 7 of 5 is cut to 1. A goal of 0 or less is
// never divided by; it counts as reached as soon as the value is not below it.
float Ratio(float value, float goal) {
    if (!(goal > 0)) return value >= goal ? 1.f : 0.f;
    return std::clamp(value / goal, 0.f, 1.f);
}

// The levels cleared, as the level map keeps them.
int LevelID() {
    // The map panel may not exist yet when the first progress is read, so the Model's count stands
    // in for it.
    return View::instance && View::instance->levelPanel ? View::instance->levelPanel->LevelID()
                                                        : Model::ClearedLevels();
}

}  // namespace

// Throws on a null root. The panel starts hidden by a zero scale, not by deactivation. The main
// screen's parts are bound only when that screen exists, so later code tests those three
// references before using them.
MainTaskPanel::MainTaskPanel(eng::Node* root) : transform(root) {
    if (!root) throw std::invalid_argument("MainTaskPanel needs the root of its template (got none)");
    root->localScale = {0, 0, 0};
    eng::Bind<eng::Text>(root, "reward/rewardText").text = Text(104);
    eng::Bind<eng::Button>(root, "closeBtn").onClick.AddListener([this] { ClosePanel(); }, root);
    productSlider = &eng::Bind<eng::Slider>(root, "product");
    productText = &eng::Bind<eng::Text>(root, "product/productText");
    taskNameText = &eng::Bind<eng::Text>(root, "taskNameText");
    taskGoalText = &eng::Bind<eng::Text>(root, "taskGoalText");
    taskDesText = &eng::Bind<eng::Text>(root, "taskDesText");
    rewardCountText = &eng::Bind<eng::Text>(root, "reward/rewardCountText");
    btnText = &eng::Bind<eng::Text>(root, "btn/Text");
    btnLightImg = &eng::Bind<eng::Image>(root, "btnLightImg");
    sprImg = &eng::Bind<eng::Image>(root, "sprImg");
    btn = &eng::Bind<eng::Button>(root, "btn");
    btn->onClick.AddListener([this] { OnTaskBtn(); }, root);
    if (View::instance && View::instance->mainScreen) {
        eng::Node* screen = View::instance->mainScreen.get();
        gamePanelMainTaskImg = &eng::Bind<eng::Image>(screen, "top/mainTaskBtn");
        gamePanelMainTaskText = &eng::Bind<eng::Text>(screen, "top/mainTaskBtn/mainTaskText");
        gamePanelRewardImg = &eng::Bind<eng::Image>(screen, "top/mainTaskBtn/rewardImg");
    }
    index = LocalData::GetInt("mainTaskIndex");
    const int count = TaskCount();
    // An index past the end, as after the table got shorter, falls back to the last task: 30 tasks
    // and a saved 34 give 29. With no table loaded the count is 0 and the saved index is left
    // alone, since clamping would turn it into -1.
    if (count > 0 && index >= count) {
        index = count - 1;
        LocalData::SetInt("mainTaskIndex", index);
    }
    // A negative saved index would name no task: the chain starts again at its first task.
    if (index < 0) {
        index = 0;
        LocalData::SetInt("mainTaskIndex", index);
    }
    // The payload of these events is ignored; each one just has the current task measured again.
    // UpdatePower carries no payload, hence its separate registration.
    for (EventName e : {EventName::UnlockProfit, EventName::FinishLevel, EventName::KillWantedBoss})
        EventCenter::AddListener<int>(e, this, [this](int) { RushValue(); });
    EventCenter::AddListener<>(EventName::UpdatePower, this, [this] { RushValue(); });
}

MainTaskPanel::~MainTaskPanel() {
    // The listeners capture `this`, so they must be gone before the object is.
    EventCenter::RemoveAllOf(this);
}

int MainTaskPanel::TaskCount() const {
    return Model::instance ? static_cast<int>(Model::instance->mainTaskDic.size()) : 0;
}

// canReceive starts out true, so a task already reached at start is no change for RushValue and
// does not widen the button there. That is why it is done here.
void MainTaskPanel::StartUp() {
    ChangePanel();
    if (canReceive) Widen();
}

void MainTaskPanel::OpenPanel() {
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    ChangePanel();
}

// Stops the endless glow while the panel is closed; ChangePanel starts it again on the next
// opening if the reward is still unclaimed.
void MainTaskPanel::ClosePanel() {
    CloseButton::Close(transform.get());
    if (canReceive) eng::tw::KillAll(btnLightImg.get());
}

// Also refreshes moleculeCount for tasks of type 1, so DrawGoal must run after it to print the
// current number.
float MainTaskPanel::Progress() {
    const float goal = tempDen.empty() ? 0.f : tempDen[0];
    switch (mainTask.type) {
        case 1: {
            // Counted afresh on each call, so repeated events cannot add the same item twice.
            // Without a main GamePanel the count stays 0.
            moleculeCount = 0;
            if (GamePanel* game = GamePanel::Main())
                for (const auto& item : game->profitList)
                    if (item->CurLv() > 0) ++moleculeCount;
            return Ratio(moleculeCount, goal);
        }
        case 2:
            // The level named by the goal must itself be cleared, hence the + 1: for goal 4, four
            // cleared levels give 0.8 and the fifth gives 1.
            return Ratio(static_cast<float>(LevelID()), goal + 1);
        case 3: {
            const GamePanel* game = GamePanel::Main();
            const float power = game ? static_cast<float>(game->Power()) : 0.f;
            // The needed power is a two-part number, turned into one float before comparing. A
            // param with a single part gets 0 as its second.
            const BigNum::Value need{goal, tempDen.size() > 1 ? tempDen[1] : 0.f};
            return Ratio(power, BigNum::ArrToFloat(need));
        }
        case 4:
            return Ratio(static_cast<float>(LocalData::GetInt("wantedCompleteCount")), goal);
        default:
            return 0;
    }
}

// Acts on the change, not on the state: the button widens only when canReceive goes from false to
// true and the red dot is still off. Further events after the goal is reached therefore do not
// restart the resize.
void MainTaskPanel::RushValue() {
    const float bar = Progress();
    productSlider->SetValue(bar);
    // In a finished chain the last task still measures as reached, so without this exit it would
    // turn claimable again.
    if (LocalData::GetBool("RewardAllTask")) {
        canReceive = false;
        SetRed(false);
        return;
    }
    if (bar >= 1 && !canReceive) {
        canReceive = true;
        if (GamePanel* game = GamePanel::Main();
            game && game->mainTaskRed && !game->mainTaskRed->activeSelf()) {
            Widen();
            SetRed(true);
        }
    } else if (bar < 1) {
        canReceive = false;
        SetRed(false);
    }
}

// Relies on ChangePanel having checked Model::instance and having run RushValue just before.
void MainTaskPanel::DrawGoal() {
    const float goal = tempDen.empty() ? 0.f : tempDen[0];
    const std::string& lead = Text(141);
    switch (mainTask.type) {
        case 1:
            taskGoalText->text = eng::Format(Text(mainTask.goal), goal);
            productText->text = eng::Format("{0}{1}/{2}", lead, moleculeCount, goal);
            break;
        case 2: {
            const int chapterId = static_cast<int>(goal);
            const auto& chapters = Model::instance->chapterDic;
            // Both chapter numbers are needed for the text, so the entry must exist and hold at
            // least two.
            if (const auto it = chapters.find(chapterId);
                it != chapters.end() && it->second.chapter.size() >= 2)
                taskGoalText->text =
                    eng::Format(Text(mainTask.goal), it->second.chapter[0], it->second.chapter[1]);
            // Shows the same goal + 1 that Progress divides by, so text and slider agree: "4/5"
            // stands beside a bar at 0.8.
            productText->text = eng::Format("{0}{1}/{2}", lead, LevelID(), goal + 1);
            break;
        }
        case 3: {
            const float need = BigNum::ArrToFloat({goal, tempDen.size() > 1 ? tempDen[1] : 0.f});
            const GamePanel* game = GamePanel::Main();
            taskGoalText->text = eng::Format(Text(mainTask.goal), need);
            productText->text = eng::Format("{0}{1}/{2}", lead, game ? game->Power() : 0, need);
            break;
        }
        case 4:
            taskGoalText->text = eng::Format(Text(mainTask.goal), goal);
            productText->text =
                eng::Format("{0}{1}/{2}", lead, LocalData::GetInt("wantedCompleteCount"), goal);
            break;
        default:
            taskGoalText->text.clear();
            productText->text.clear();
            break;
    }
}

// `index` is used as a key of mainTaskDic, so the chain needs keys running from 0 to count - 1
// without gaps. When the key is missing, the panel keeps what it showed before and the error is
// logged.
void MainTaskPanel::ChangePanel() {
    const Model* model = Model::instance;
    if (!model) return;
    const auto it = model->mainTaskDic.find(index);
    if (it == model->mainTaskDic.end()) {
        eng::log::Error("MainTaskPanel: no main task " + std::to_string(index));
        return;
    }
    mainTask = it->second;
    taskNameText->text = Text(mainTask.name);
    sprImg->sprite = eng::SpriteCatalog::LoadSprite(kSpriteRoot + mainTask.pic);
    sprImg->SetNativeSize();
    tempDen = Parts(mainTask.param);

    // Must come after tempDen is replaced and before canReceive is read below; otherwise the new
    // task would be judged by the old goal.
    RushValue();
    DrawGoal();

    eng::Image* glow = btnLightImg.get();
    if (canReceive) {
        btn->interactable = true;
        btnText->text = Text(105);
        // The previous pulse is ended and the colour set back to full before a new one starts, so
        // repeated redraws neither stack fades nor begin from a half-faded glow.
        eng::tw::KillAll(glow);
        glow->color = eng::Color::White();
        eng::tw::DOFade(glow, 0.f, 0.7f)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetLink(transform.get());
        SetRed(true);
    } else {
        // The glow pulses only while there is something to claim.
        eng::tw::KillAll(glow);
        glow->color.a = 0;
        // Unclaimed tasks differ by state: 1 leaves the button usable, so that OnTaskBtn can
        // follow the guide, and 0 locks it.
        if (mainTask.state == 1) {
            btn->interactable = true;
            btnText->text = Text(106);
        } else if (mainTask.state == 0) {
            btn->interactable = false;
            btnText->text = Text(105);
        }
        SetRed(false);
    }
    if (gamePanelMainTaskText) gamePanelMainTaskText->text = Text(mainTask.name);
    taskDesText->text = Text(mainTask.desc);
    rewardCountText->text = eng::Format("+{0}", mainTask.award);

    // Runs last because it overrides the button, caption and glow chosen above for the final task,
    // which stays on display.
    if (LocalData::GetBool("RewardAllTask")) {
        canReceive = false;
        eng::tw::KillAll(glow);
        glow->color.a = 0;
        SetRed(false);
        btn->interactable = false;
        btnText->text = eng::Captions::Shown("完成");
    }
    // A button that cannot be pressed is drawn grey.
    if (auto* image = btn->node()->GetComponent<eng::Image>())
        image->material = btn->interactable || !View::instance ? nullptr : View::instance->gray;
}

// A claim comes first. Otherwise guide 0 just closes the panel, 1 and 2 also switch to the level
// or achievement tab, and other values leave the panel open.
void MainTaskPanel::OnTaskBtn() {
    if (canReceive) return Rewawrd();
    GamePanel* game = GamePanel::Main();
    switch (mainTask.guide) {
        case 0:
            ClosePanel();
            break;
        case 1:
            ClosePanel();
            if (game && game->levelTg) game->levelTg->SetIsOn(true);
            break;
        case 2:
            ClosePanel();
            if (game && game->achievementTg) game->achievementTg->SetIsOn(true);
            break;
        default:
            break;
    }
}

void MainTaskPanel::Rewawrd() {
    // Pays before ChangePanel, which overwrites mainTask with the next task and its award.
    GoalRewards::ShowDiamonds(mainTask.award);
    ++index;
    const int count = TaskCount();
    // With 30 tasks, claiming index 29 makes it 30, so it goes back to 29 and the chain is marked
    // finished. The flag must be saved before ChangePanel reads it.
    if (index >= count) {
        index = std::max(count - 1, 0);
        LocalData::SetBool("RewardAllTask", true);
    }
    LocalData::SetInt("mainTaskIndex", index);
    moleculeCount = 0;
    // Cleared first so that RushValue can see the next task as newly reached.
    canReceive = false;
    ChangePanel();
    RushValue();
    // Last: when the next task is already reached, the button ends narrow with its red dot on.
    Narrow();
}

void MainTaskPanel::Widen() {
    // A resize still running is replaced, never stacked.
    if (gamePanelMainTaskImg) eng::tw::KillAll(gamePanelMainTaskImg->node());
    if (gamePanelRewardImg) eng::tw::KillAll(gamePanelRewardImg->node());
    if (gamePanelMainTaskImg)
        eng::tw::DOSizeDelta(gamePanelMainTaskImg->node(), kWideBtn, kResizeSeconds)
            .SetEase(eng::Ease::Linear);
    if (gamePanelRewardImg)
        eng::tw::DOSizeDelta(gamePanelRewardImg->node(), kWideReward, kResizeSeconds)
            .SetEase(eng::Ease::Linear);
}

// The strip shrinks to width 0 at unchanged height. Killing running tweens matters here, since
// ChangePanel may have begun a widening within the same claim.
void MainTaskPanel::Narrow() {
    if (gamePanelMainTaskImg) eng::tw::KillAll(gamePanelMainTaskImg->node());
    if (gamePanelRewardImg) eng::tw::KillAll(gamePanelRewardImg->node());
    if (gamePanelMainTaskImg)
        eng::tw::DOSizeDelta(gamePanelMainTaskImg->node(), kNarrowBtn, kResizeSeconds)
            .SetEase(eng::Ease::Linear);
    if (gamePanelRewardImg)
        eng::tw::DOSizeDelta(gamePanelRewardImg->node(), kNarrowReward, kResizeSeconds)
            .SetEase(eng::Ease::Linear);
}

// Touches the dot only when its state differs, and does nothing without a main GamePanel.
void MainTaskPanel::SetRed(bool on) {
    if (GamePanel* game = GamePanel::Main();
        game && game->mainTaskRed && game->mainTaskRed->activeSelf() != on)
        game->mainTaskRed->SetActive(on);
}
