/*
 * Turns the saved count of cleared levels into the chapter map. That count doubles as the id of
 * the next level, and the record under it gives the chapter, whose levels become recycled nodes.
 * SetLevelID moves the progress on but leaves the map alone when the next level belongs to another
 * chapter, and AfterVictory relies on that mismatch to choose the banner. Opening is a chain of
 * tweens: the picture unrolls, the nodes fade in, then the bubble and pointer move. Delayed steps
 * carry a token of alive_ and test it before they touch the panel.
 */
#include "battles/LevelPanel.h"

#include <charconv>
#include <cmath>

#include "battles/BattleLook.h"
#include "battles/EnterLevelAnim.h"
#include "battles/LevelDialog.h"
#include "battles/LevelItem.h"
#include "battles/NextChapter.h"
#include "economy/GamePanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

// The shortest text that reads back as the same float: 1.5f gives "1.5" and 2.0f gives "2", where
// std::to_string would give "2.000000".
std::string Shortest(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Only the first entry of the record's chapter list counts. Records with an empty list all fall
// under 0 and so compare as one chapter.
int ChapterNumber(const Chapter& c) {
    return c.chapter.empty() ? 0 : c.chapter[0];
}

}  // namespace

LevelPanel::LevelPanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("LevelPanel needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    cg = &eng::Bind<eng::CanvasGroup>(r, "bg/map/cg");
    mask2d = &eng::Bind<eng::RectMask>(r, "bg");
    map = &eng::Bind<eng::Image>(r, "bg/map");
    light = &eng::Bind<eng::Image>(r, "bg/light");
    reward = eng::BindNode(r, "bg/map/cg/reward");
    rewardIcon = &eng::Bind<eng::Image>(r, "bg/map/cg/reward/Image");
    rewardText = &eng::Bind<eng::Text>(r, "bg/map/cg/reward/Text");
    pointer = eng::BindNode(r, "bg/map/cg/pointer");
    top = eng::BindNode(r, "top");
    levelText = &eng::Bind<eng::Text>(r, "top/levelText");
    startBtn = eng::BindNode(r, "bg/startBtn");
    eng::Bind<eng::Text>(r, "bg/startBtn/Text").text = battles::Text(kStartTextId);
    eng::Bind<eng::Button>(r, "bg/startBtn").onClick.AddListener([this] { OnStartClick(); }, r);
    eng::Bind<eng::Button>(r, "top/closeBtn")
        .onClick.AddListener(
            [] {
                // Clears the tab's toggle instead of calling ClosePanel, so the button does not
                // leave the tab switched on over a closed map.
                GamePanel* game =
                    View::instance && View::instance->gamePanel ? &*View::instance->gamePanel : nullptr;
                if (game && game->levelTg) game->levelTg->SetIsOn(false);
            },
            r);
    // The dialog box and the strike live next to the main screen.
    eng::Node* screenParent = r->parent() ? r->parent()->parent() : nullptr;
    levelDialog =
        std::make_unique<LevelDialog>(eng::Templates::Instantiate(LevelDialog::kTemplate, screenParent));
    enterAnim = std::make_unique<EnterLevelAnim>(
        eng::Templates::Instantiate(EnterLevelAnim::kTemplate, screenParent));
}

LevelPanel::~LevelPanel() {
    // Ended while the members still exist, as they are destroyed only after this body. A step that
    // runs later sees the ended token and stops.
    alive_.End();
}

// Null when the model or the id is missing. For LevelID() callers take null to mean that no level
// is left to play.
const Chapter* LevelPanel::Record(int id) const {
    if (!Model::instance) return nullptr;
    auto it = Model::instance->chapterDic.find(id);
    return it == Model::instance->chapterDic.end() ? nullptr : &it->second;
}

int LevelPanel::LevelID() const {
    // Read afresh on each call and not cached. With ids starting at 0, three cleared levels are 0,
    // 1 and 2, and the result 3 is the level to play next.
    return Model::ClearedLevels();
}

void LevelPanel::SetTitle(const Chapter* record) {
    if (record) levelText->text = eng::Format(battles::Text(kTitleTextId), ChapterNumber(*record));
}

// The bubble and the pointer are hidden by scale and keep their nodes active. Clearing
// bubbleShown_ matters as well, because PlayAnim would otherwise scale the bubble back up to 1.
void LevelPanel::HideStartControls() {
    light->node()->SetActive(false);
    startBtn->SetActive(false);
    reward->localScale = {0, 0, 0};
    pointer->localScale = {0, 0, 0};
    bubbleShown_ = false;
}

void LevelPanel::SetLevelID(int value) {
    // Listeners of the broadcast still read the old count. Re-applying the stored value writes nothing.
    const int stored = LevelID();
    if (stored < value) EventCenter::Broadcast(EventName::FinishLevel, 1);
    if (stored != value) LocalData::SetInt("level", value);
    const Chapter* record = Record(value);
    // The next level opens another chapter: the nodes, the title and the member chapter stay on
    // the finished one until EnterChapter runs. With the initial chapter of -1 a start-up call
    // normally ends here too.
    if (record && chapter != ChapterNumber(*record)) return;
    // The level just won shows cleared; past the very last one the map is the last chapter, all cleared.
    LevelItem* current = nullptr;
    for (auto& item : levelItemList) {
        if (item->Id() == value) current = item.get();
        if (item->Id() == value - 1) item->Pass();
    }
    if (current) SelecteCurLevel(current);
    if (!record) HideStartControls();
    // The title follows the level just cleared, not the next one, so it still works past the last
    // level. If value - 1 has no record the old title stays.
    SetTitle(Record(value - 1));
}

void LevelPanel::Start() {
    SetLevelID(LevelID());
    EnterChapter();
}

void LevelPanel::EnterChapter() {
    const int levelId = LevelID();
    const Chapter* record = Record(levelId);
    const bool allCleared = !record;
    // Every level cleared: the last chapter stays on show with all its nodes cleared.
    if (allCleared) record = Record(levelId - 1);
    // Neither the next level nor the one before it has a record, so there is no chapter to show
    // and the map is left as it is.
    if (!record) return;
    chapter = ChapterNumber(*record);
    SetTitle(record);
    map->sprite = eng::SpriteCatalog::LoadSprite("ChapterMap/" + record->chapterMap);
    // Nodes are hidden by scale and kept for reuse. The moves leave null pointers in the list, so
    // it must be cleared before anything walks it again.
    for (auto& item : levelItemList) {
        item->rect->localScale = {0, 0, 0};
        levelItemPool.push_back(std::move(item));
    }
    levelItemList.clear();
    // Reuses the oldest pooled node, or builds one under cg so that it fades in with the rest. The
    // node joins the list before UpdateShow runs, and raw stays valid because moving a unique_ptr
    // does not move the object it owns.
    auto take = [this](const Chapter& c) {
        std::unique_ptr<LevelItem> item;
        if (!levelItemPool.empty()) {
            item = std::move(levelItemPool.front());
            levelItemPool.erase(levelItemPool.begin());
            item->rect->localScale = {1, 1, 1};
        } else {
            item = std::make_unique<LevelItem>(eng::Templates::Instantiate(LevelItem::kTemplate, cg->node()));
        }
        LevelItem* raw = item.get();
        levelItemList.push_back(std::move(item));
        raw->UpdateShow(c);
    };
    // Walks down from the last cleared level, then up from the next one, each until a record is
    // missing or belongs to another chapter. With ids 5 to 9 in the chapter and levelId 7, the
    // list becomes 6, 5, 7, 8, 9: it is not sorted by id, but its uncleared part is ascending.
    for (int k = levelId - 1; k >= 0; --k) {
        const Chapter* c = Record(k);
        if (!c || ChapterNumber(*c) != chapter) break;
        take(*c);
    }
    for (int k = levelId;; ++k) {
        const Chapter* c = Record(k);
        if (!c || ChapterNumber(*c) != chapter) break;
        take(*c);
    }
    // The nodes built above were added under the same parent, so the bubble is moved to the end of
    // the sibling order, after them.
    reward->SetAsLastSibling();
    if (allCleared) HideStartControls();
}

void LevelPanel::SelecteCurLevel(LevelItem* item) {
    curLevelItem = item;
    auto alive = alive_.Token();
    // Placed through a delay and not in this call, so PlaceBubble reads the node list and the
    // stored count as they are when it runs.
    Tool::instance().Delay(
        0,
        [this, alive] {
            if (alive) PlaceBubble();
        },
        transform.get());
    const int id = item->Id();
    const Chapter* before = Record(id - 1);
    // The pointer stands on the previous level's node, which is on the map only if both levels
    // share a chapter. For the first level of a chapter, and for level 0, it is hidden.
    if (id != 0 && before && item->chapter && ChapterNumber(*before) == ChapterNumber(*item->chapter)) {
        eng::tw::Rewind(pointer.get());
        for (auto& other : levelItemList)
            if (other->Id() == id - 1) {
                pointer->anchoredPosition = other->rect->anchoredPosition;
                pointer->localScale = {1, 1, 1};
                pointer->SetAsLastSibling();
                break;
            }
    } else {
        pointer->localScale = {0, 0, 0};
    }
}

void LevelPanel::PlaceBubble() {
    const int levelId = LevelID();
    LevelItem* boss = nullptr;
    // Takes the first uncleared boss in the list. That is the nearest one, because EnterChapter
    // adds the uncleared levels in ascending order.
    for (auto& item : levelItemList)
        if (item->chapter && item->chapter->type == 2 && item->Id() >= levelId) {
            boss = item.get();
            break;
        }
    if (!boss || !Record(levelId)) {
        // No boss ahead in this chapter: no bubble.
        reward->localScale = {0, 0, 0};
        bubbleShown_ = false;
        return;
    }
    bubbleShown_ = true;
    const std::vector<float>& award = boss->chapter->award;
    // The first entry is the kind of reward, the second its amount. With fewer than two entries,
    // or an unknown kind, the text and icon keep their last content while the bubble is still
    // placed.
    if (award.size() >= 2) {
        const float count = award[1];
        switch (eng::SaturateToInt(award[0])) {
            case 0:
                // The amount is in seconds and is shown in whole minutes, rounded down: 5400 gives
                // 90, and 100 gives 1.
                rewardText->text = eng::Format(eng::Captions::Shown("{0}分钟收益"),
                                               eng::SaturateToInt(std::trunc(count / 60)));
                rewardIcon->sprite = battles::AtlasSprite("shop_3");
                // One icon serves all kinds, so each case sets the scale; without that, this
                // smaller one would carry over to the next reward.
                rewardIcon->node()->localScale = {0.63f, 0.63f, 1};
                break;
            case 1:
                rewardText->text = eng::Format(eng::Captions::Shown("{0}钻石"), Shortest(count));
                rewardIcon->sprite = battles::AtlasSprite("diamond");
                rewardIcon->node()->localScale = {1, 1, 1};
                break;
            case 2:
                rewardText->text = eng::Format(eng::Captions::Shown("全体收益x{0}"), Shortest(count));
                rewardIcon->sprite = battles::AtlasSprite("全体收益");
                rewardIcon->node()->localScale = {1, 1, 1};
                break;
            case 3:
                rewardText->text = eng::Format(eng::Captions::Shown("全体战力x{0}"), Shortest(count));
                rewardIcon->sprite = battles::AtlasSprite("战斗力收益");
                rewardIcon->node()->localScale = {1, 1, 1};
                break;
            default:
                break;
        }
    }
    // Must follow the choice of sprite, as the size is taken from the sprite now set.
    rewardIcon->SetNativeSize();
    // Only the position is set here, 130 units above the boss node. The bubble becomes visible
    // when PlayAnim scales it up.
    reward->anchoredPosition = boss->rect->anchoredPosition + eng::Vec2{0, 130};
}

void LevelPanel::ResetAnim() {
    // The fade loop goes first, since it would keep changing the alpha that the next line
    // restores.
    eng::tw::KillAll(light.get());
    light->color = eng::Color::White();
    // The light marks a level that can be started, so it stays off once none is left.
    if (Record(LevelID())) light->node()->SetActive(true);
    eng::tw::DOFade(light.get(), 0.f, 0.7f).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Yoyo);
    eng::tw::Rewind(reward.get());
    reward->localScale = {0, 0, 0};
}

void LevelPanel::OpenPanel() {
    if (!transform) return;
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_99);
    cg->alpha = 0;
    eng::Node* bg = mask2d->node();
    mask2d->SetEnabled(true);
    eng::tw::KillAll(bg);
    bg->sizeDelta = {0, 0};
    eng::tw::DOSizeDelta(bg, {0, 1820}, 0.5f);
    eng::tw::KillAll(top.get());
    // The last opening left this bar under the map, so it returns to the panel before it slides
    // again.
    top->SetParent(transform.get(), false);
    top->anchoredPosition = {0, 0};
    auto alive = alive_.Token();
    // Runs beside the unrolling, for the same 0.5 seconds. When it ends, the mask is no longer
    // needed and the bar moves under the map, keeping its place on screen, as the first child.
    eng::tw::DOAnchorPosY(top.get(), 1833.f, 0.5f).OnComplete([this, alive] {
        if (!alive) return;
        mask2d->SetEnabled(false);
        top->SetParent(map->node(), true);
        top->SetAsFirstSibling();
        // PlayAnim gets false because ResetAnim has already run for this opening; the bubble waits
        // at scale 0 until then.
        eng::tw::DOFade(cg.get(), 1.f, 0.3f).SetDelay(0.2f).OnComplete([this, alive] {
            if (alive) PlayAnim(false);
        });
    });
    ResetAnim();
}

void LevelPanel::PlayAnim(bool isReset) {
    if (isReset) ResetAnim();
    if (bubbleShown_) {
        eng::Node* b = reward.get();
        // A squash and stretch that ends at scale 1, about 0.77 seconds in all with the opening
        // pause.
        eng::tw::NewSequence()
            .AppendInterval(0.3f)
            .Append(eng::tw::DOScale(b, eng::Vec3{1.2f, 0.8f, 1}, 0.15f))
            .Append(eng::tw::DOScale(b, eng::Vec3{0.8f, 1.2f, 1}, 0.12f))
            .Append(eng::tw::DOScale(b, eng::Vec3{1.1f, 0.9f, 1}, 0.1f))
            .Append(eng::tw::DOScale(b, 1.f, 0.1f))
            .SetTarget(b)
            .SetLink(b);
    }
    // Scale 0 is how the other methods hide the pointer, so a hidden one gets no bob.
    if (pointer->localScale.x != 0) {
        // A bob already running goes back to its start first, so bobs never drift upwards.
        eng::tw::Rewind(pointer.get());
        eng::tw::DOAnchorPosY(pointer.get(), pointer->anchoredPosition.y + 15, 0.5f)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
}

void LevelPanel::ClosePanel() {
    if (!transform) return;
    if (View::instance) View::instance->ClosePanel(transform.get(), PanelAnim::CloseType::Type_4);
    // The pointer is rewound, not just stopped, so that the bob's offset does not remain in its
    // position.
    eng::tw::Rewind(pointer.get());
    eng::tw::KillAll(light.get());
    eng::tw::KillAll(top.get());
    eng::tw::KillAll(mask2d->node());
}

void LevelPanel::OnStartClick() {
    // One level at a time: a tap during the dialog or the strike is ignored.
    if (!Record(LevelID())) return;
    // CheckDialog(0) starts the flow before the battle, going straight to the strike if the level
    // has no dialog.
    if (levelDialog->IsShowing() || enterAnim->IsPlaying()) return;
    levelDialog->CheckDialog(0);
}

void LevelPanel::AfterVictory(eng::Node* parent) {
    const Chapter* record = Record(LevelID());
    // Expects SetLevelID to have stored the win already. If chapter is 1 and the next level is in
    // 1, the dialog follows; if that level is in 2, the banner comes first. After the very last
    // level there is no record, so only the dialog is left.
    if (!record || chapter >= ChapterNumber(*record)) {
        levelDialog->CheckDialog(1);
        return;
    }
    eng::Node* root = eng::Templates::Instantiate(NextChapter::kTemplate, parent);
    nextChapter = std::make_unique<NextChapter>(root, [this, alive = alive_.Token()] {
        // The banner is on the call stack of its own click: it goes at the next frame.
        if (!eng::Engine::HasCurrent()) return;
        eng::Engine::Current().Post([this, alive] {
            if (alive) nextChapter.reset();
        });
    });
}
