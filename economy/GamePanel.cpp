/*
 * Runs the main screen: it binds the template's nodes, builds one ProfitItem per profit record and
 * holds the wallet those items and the shop pages pay from and into. The constructor only binds
 * and loads; StartUp then creates the items and needs the Model built, Tick drives items, parallax
 * and timers each frame, and Shutdown stops the items before the destructor frees them. Gold
 * changes pass through SetGold, which saves and shows each one but announces it only when Tick has
 * reopened the announcement gate. Tabs, lock covers and feature buttons reach other panels through
 * View or MainScreenHooks, looked up at the moment of the tap.
 */
#include "economy/GamePanel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "economy/GiftPanel.h"
#include "economy/MainScreenHooks.h"
#include "economy/ProfitItem.h"
#include "economy/ShopPanel.h"
#include "economy/TransmigrationPanel.h"
#include "economy/rewards/PropbarPanel.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/base/Settings.h"
#include "engine/core/Engine.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Templates.h"
#include "engine/ui/VerticalLayout.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

// Returns a reference, so the fallback is a static: a local string would be gone before the caller
// read it. The Model's string is valid only while the Model lives, so use the result at once.
const std::string& SpriteAtlas() {
    static const std::string kDefault = "Atlas/sprite";
    return Model::instance ? Model::instance->sprite : kDefault;
}

}  // namespace

const char* GamePanel::ModeLabel(UpLvType type) {
    switch (type) {
        case UpLvType::One:
            return "X1";
        case UpLvType::Ten:
            return "X10";
        case UpLvType::Hundred:
            return "X100";
        case UpLvType::Next:
            return "Next";
        case UpLvType::Max:
            return "MAX";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "X1";
}

// Null until View and its main screen exist, so callers test the result before each use.
GamePanel* GamePanel::Main() {
    return View::instance ? View::instance->gamePanel : nullptr;
}

GamePanel::GamePanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("GamePanel needs the root of its template (got none)");
    notifyRate = Model::limitTime;

    castle = eng::BindNode(r, "view/castle");
    // The rest position and the floor's rest size are taken before anything scrolls; Tick measures
    // every movement from them.
    castleInitPos = castle->anchoredPosition;
    sky = eng::BindNode(r, "sky");
    floor = eng::BindNode(castle.get(), "floor");
    floorInitSize = floor->sizeDelta;
    targetEff = eng::BindNode(r, "view/targetEff");
    skyImg = &eng::Bind<eng::Image>(r, "sky");
    // Only direct children of the sky that carry an Image are collected; their order here sets
    // each piece's delay in UpdateBg.
    for (int i = 0; i < sky->childCount(); ++i)
        if (auto* img = sky->child(i)->GetComponent<eng::Image>()) skyArr.emplace_back(img);

    shopRed = eng::BindNode(r, "bottom/shop/red");
    giftRed = eng::BindNode(r, "bottom/gift/red");
    transmigrationRed = eng::BindNode(r, "bottom/transmigration/red");
    achievementRed = eng::BindNode(r, "bottom/achievement/red");
    dailyTaskRed = eng::BindNode(r, "top/dailyTaskBtn/red");
    mainTaskRed = eng::BindNode(r, "top/mainTaskBtn/red");
    arenaRed = eng::BindNode(r, "top/arenaBtn/red");

    goldText = &eng::Bind<eng::Text>(r, "top/goldText");
    powerText = &eng::Bind<eng::Text>(r, "top/powerText");
    diamondText = &eng::Bind<eng::Text>(r, "top/diamondText");
    eng::Bind<eng::Text>(r, "upLvBtn/Text").text = Model::Text(103);
    upLvBtnText = &eng::Bind<eng::Text>(r, "upLvBtn/lv");
    upLvBtnText->text = ModeLabel(upLvType);
    propCountText = &eng::Bind<eng::Text>(r, "propBtn/propCountText");

    // The feature buttons open panels of later subsystems through their hooks (an unfilled one does nothing);
    // the card button opens the card inventory.
    const struct {
        const char* path;
        // Points at the hook's slot instead of copying the function, so a hook filled after this
        // constructor has run still works.
        std::function<void()>* hook;
    } featureButtons[] = {{"top/mainTaskBtn", &MainScreenHooks::mainTaskBtn},
                          {"top/dailyTaskBtn", &MainScreenHooks::dailyTaskBtn},
                          {"top/arenaBtn", &MainScreenHooks::arenaBtn},
                          {"top/lotteryBtn", &MainScreenHooks::lotteryBtn},
                          {"wantedBtn", &MainScreenHooks::wantedBtn}};
    for (const auto& b : featureButtons)
        eng::Bind<eng::Button>(r, b.path).onClick.AddListener(
            [hook = b.hook] {
                if (*hook) (*hook)();
            },
            r);
    eng::Bind<eng::Button>(r, "propBtn")
        .onClick.AddListener(
            [] {
                if (View::instance && View::instance->propbarPanel) View::instance->propbarPanel->OpenPanel();
            },
            r);

    BindLockCover(btnLock_shop, "bottom/btnLock_shop", 3);
    BindLockCover(btnLock_gift, "bottom/btnLock_gift", -1);
    BindLockCover(btnLock_level, "bottom/btnLock_level", -1);
    BindLockCover(btnLock_transmigration, "bottom/btnLock_transmigration", 0);

    lotteryBtn = eng::BindNode(r, "top/lotteryBtn");
    // Scale zero hides the node while keeping it bound; LiftFeatureLock sets it back to 1 when the
    // feature opens. The card button below is treated the same way.
    lotteryBtn->localScale = {0, 0, 0};
    eng::Bind<eng::Button>(r, "upLvBtn").onClick.AddListener([this] { OnUpLvModeClick(); }, r);
    propBtnRT = eng::BindNode(r, "propBtn");
    propBtnRT->localScale = {0, 0, 0};

    shopTg = &eng::Bind<eng::Toggle>(r, "bottom/shop");
    giftTg = &eng::Bind<eng::Toggle>(r, "bottom/gift");
    levelTg = &eng::Bind<eng::Toggle>(r, "bottom/level");
    transmigrationTg = &eng::Bind<eng::Toggle>(r, "bottom/transmigration");
    achievementTg = &eng::Bind<eng::Toggle>(r, "bottom/achievement");
    tsgRed = eng::BindNode(transmigrationTg->node(), "red");
    icon_shop = eng::BindNode(r, "bottom/shop/icon");
    icon_shopSelected = eng::BindNode(r, "bottom/shop/iconSelected");
    icon_gift = eng::BindNode(r, "bottom/gift/icon");
    icon_giftSelected = eng::BindNode(r, "bottom/gift/iconSelected");
    icon_level = eng::BindNode(r, "bottom/level/icon");
    icon_levelSelected = eng::BindNode(r, "bottom/level/iconSelected");
    icon_transmigration = eng::BindNode(r, "bottom/transmigration/icon");
    icon_transmigrationSelected = eng::BindNode(r, "bottom/transmigration/iconSelected");
    icon_achievement = eng::BindNode(r, "bottom/achievement/icon");
    icon_achievementSelected = eng::BindNode(r, "bottom/achievement/iconSelected");

    // The panel is looked up on each tap, so it may be created after this screen or be missing
    // altogether.
    auto giftOpen = [] {
        if (View::instance && View::instance->giftPanel) View::instance->giftPanel->OpenPanel();
    };
    auto giftClose = [] {
        if (View::instance && View::instance->giftPanel) View::instance->giftPanel->ClosePanel();
    };
    auto shopOpen = [] {
        if (View::instance && View::instance->shopPanel) View::instance->shopPanel->OpenPanel();
    };
    auto shopClose = [] {
        if (View::instance && View::instance->shopPanel) View::instance->shopPanel->ClosePanel();
    };
    auto tsgOpen = [] {
        if (View::instance && View::instance->transmigrationPanel)
            View::instance->transmigrationPanel->OpenPanel();
    };
    auto tsgClose = [] {
        if (View::instance && View::instance->transmigrationPanel)
            View::instance->transmigrationPanel->ClosePanel();
    };
    // The level map and the achievements belong to later subsystems: their tabs go through the hooks.
    auto hookTab = [](std::function<void(bool)>* hook, bool on) {
        return [hook, on] {
            if (*hook) (*hook)(on);
        };
    };
    // The icons are held as pointers to this panel's own Ref members, so each tab change reads the
    // node the member refers to at that time.
    struct TabRow {
        eng::Toggle* toggle;
        eng::Ref<eng::Node>* icon;
        eng::Ref<eng::Node>* iconSelected;
        std::function<void()> open, close;
        bool transmigration;
    };
    const TabRow tabs[] = {
        {shopTg.get(), &icon_shop, &icon_shopSelected, shopOpen, shopClose, false},
        {giftTg.get(), &icon_gift, &icon_giftSelected, giftOpen, giftClose, false},
        {levelTg.get(), &icon_level, &icon_levelSelected, hookTab(&MainScreenHooks::levelTab, true),
         hookTab(&MainScreenHooks::levelTab, false), false},
        {transmigrationTg.get(), &icon_transmigration, &icon_transmigrationSelected, tsgOpen, tsgClose, true},
        {achievementTg.get(), &icon_achievement, &icon_achievementSelected,
         hookTab(&MainScreenHooks::achievementTab, true), hookTab(&MainScreenHooks::achievementTab, false),
         false},
    };
    // Each listener copies its row, because the table is a local of the constructor. The copied
    // icon pointers stay valid as long as the panel does.
    for (const TabRow& t : tabs)
        t.toggle->onValueChanged.AddListener(
            [this, t](bool on) {
                OnTab(on, t.icon->get(), t.iconSelected->get(), t.open, t.close, t.transmigration);
            },
            r);

    // Loaded straight into the members and not through SetGold or SetDiamond, so opening a save
    // adds nothing to the lifetime totals and announces nothing.
    gold = LocalData::GetBigNum("gold", {0, 0}, {0, 0});
    diamond = LocalData::GetInt("diamond", 0, LocalData::kCountLimit);
    // Registered under this panel as owner, which is what lets Shutdown and the destructor drop it
    // with RemoveAllOf(this).
    EventCenter::AddListener<>(EventName::UpdatePower, this, [this] { UpdatePowerText(); });

    // The developer grant: present in the template, shown only with the developer setting on.
    giveMoneyBtn = eng::BindNode(r, "giveMoney");
    eng::Bind<eng::Button>(r, "giveMoney")
        .onClick.AddListener(
            [this] {
                SetGold(BigNum::Add(gold, kGiveMoneyGold));
                SetDiamond(Diamond() + kGiveMoneyDiamonds);
            },
            r);
    giveMoneyBtn->localScale =
        eng::Settings::GetBool(kGiveMoneySetting) ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0};

    // The owned-card list reports its total here.
    Model::propCountChanged = [alive = alive_.Token(), text = propCountText](int total) {
        if (alive && text) text->text = std::to_string(total);
    };
}

GamePanel::~GamePanel() {
    // Ended first, so tween callbacks that still hold a token return before touching the panel.
    // The items were built with a reference to this panel, so they are cleared here, while its
    // other members still exist.
    alive_.End();
    EventCenter::RemoveAllOf(this);
    Model::propCountChanged = nullptr;
    profitList.clear();
}

void GamePanel::BindLockCover(eng::Ref<eng::Node>& field, const char* path, int funcUnlockId) {
    eng::Node* cover = eng::BindNode(root.get(), path);
    field = cover;
    if (funcUnlockId < 0) return;  // a cover that only blocks its tab
    eng::Bind<eng::Button>(cover, "").onClick.AddListener(
        [funcUnlockId] {
            // The row is looked up at the tap, so the prompt follows the tables then loaded; an id
            // without a row is logged and shows no banner.
            const Model* model = Model::instance;
            if (!model || !View::instance) return;
            const auto row = model->funcUnlockDic.find(funcUnlockId);
            if (row == model->funcUnlockDic.end()) {
                eng::log::Error("GamePanel: Data/unlock has no row " + std::to_string(funcUnlockId) +
                                " for the locked tab's prompt");
                return;
            }
            View::instance->ShowPromptBanner(model->GetLanguage(row->second.desc), 0.2f);
        },
        cover);
}

// ---- start-up, frame, shutdown ----

void GamePanel::StartUp() {
    // Meant to run once per panel: the loop below appends to profitList without clearing it, so a
    // second run would double the items.
    const Model* model = Model::instance;
    if (!model)
        throw std::logic_error("GamePanel::StartUp: the Model must be built before the main screen starts");
    eng::Node* content = eng::BindNode(castle.get(), "content");
    // The list takes the iteration order of profitDic. AwakenPanelItem::OnClick uses a record id
    // as a position in it, so ids have to match that order, counted from 0.
    for (const auto& [id, record] : model->profitDic) {
        eng::Node* itemRoot = eng::Templates::Instantiate(ProfitItem::kTemplate, content);
        profitList.push_back(std::make_unique<ProfitItem>(itemRoot, record, *this));
    }
    // The castle is as tall as its column of items plus the floor under it.
    if (auto* layout = content->GetComponent<eng::VerticalLayout>()) {
        // Applied before the height is read, since the column's size comes from the layout. A
        // column of 2000 over a floor of 200 gives a castle of 2200.
        layout->Apply();
        castle->SetSizeWithCurrentAnchors(1, content->RectSize().y + floorInitSize.y);
    }

    // Comes after the items exist, because the power shown is summed over them.
    ShowWallet();
    UpdateBg();
    // A separate pass after the creation loop, so an item that asks the panel for totals while
    // starting finds the whole list.
    for (auto& item : profitList) item->StartUp();
}

void GamePanel::Tick() {
    // Without a running engine the step is 0, so a tick moves no timer.
    const float dt = eng::Engine::HasCurrent() ? eng::Time::deltaTime() : 0.f;
    const eng::Vec2 moved = castle->anchoredPosition - castleInitPos;
    sky->anchoredPosition = {moved.x * kParallax, moved.y * kParallax};
    // The floor stretches with the scroll by at most 150 and never gets thinner than 20. With a
    // rest height of 200, a move of 100 gives 301, a move of 200 is capped at 350, and a move of
    // -300 would give -103 and so ends at 20.
    floor->sizeDelta = {floorInitSize.x, std::max(20.f, floorInitSize.y + std::min(1.01f * moved.y, 150.f))};

    for (auto& item : profitList) item->Tick(dt);

    // The countdown runs only while the gate is closed. Reopening it sends nothing by itself: the
    // next SetGold broadcasts the wallet's total at that time, however many changes came in
    // between.
    if (!goldnotify) {
        notifyRate -= dt;
        if (notifyRate < 0) {
            goldnotify = true;
            notifyRate = Model::limitTime;
        }
    }

    bgTimer += dt;
    // UpdateBg returns early while the phase is unchanged, so this is a cheap periodic look at the
    // clock.
    if (bgTimer > kSkySeconds) {
        UpdateBg();
        bgTimer = 0;
    }
}

void GamePanel::Shutdown() {
    // The panel stops listening before its items shut down. The items stay in the list until the
    // destructor clears it.
    EventCenter::RemoveAllOf(this);
    for (auto& item : profitList) item->Shutdown();
}

// ---- the wallet ----

void GamePanel::SetGold(const BigNum::Value& value) {
    // value may be a reference to gold itself; past the last unit mark the wallet stays at the largest value
    // shown.
    const BigNum::Value v = LocalData::InRange(value);
    // Has to compare with the old gold, so it precedes the assignment below. Only gains count:
    // going from 500 to 700 adds 200 to totalGold, and dropping from 700 to 400 leaves it as it
    // is.
    if (BigNum::CompareTo(v, gold) > 0) {
        const BigNum::Value gained = BigNum::Subtract(v, gold);
        LocalData::SetBigNum("totalGold",
                             BigNum::Add(LocalData::GetBigNum("totalGold", {0, 0}, {0, 0}), gained));
    }
    gold = v;
    // Saved and shown before the broadcast, so a listener that reads the wallet already gets the
    // new amount.
    LocalData::SetBigNum("gold", v);
    if (goldText) goldText->text = BigNum::Show(v);
    if (goldnotify) {
        // Closed before the broadcast: a listener that changes the gold again is not announced inside it.
        goldnotify = false;
        EventCenter::Broadcast(EventName::UpdateGold, v);
    }
}

int GamePanel::Diamond() const {
    return LocalData::GetInt("diamond", 0, LocalData::kCountLimit);
}

void GamePanel::SetDiamond(int value) {
    // Going from 50 to 30 announces 20 spent; going from 30 to 45 adds 15 to totalDiamond, and an
    // equal value adds 0. The differences are taken in 64 bits because two ints far apart can
    // overflow an int. The announcement precedes the save, so a listener that calls Diamond()
    // still reads the old count.
    if (value < diamond) {
        EventCenter::Broadcast(EventName::ConsumeDiamond,
                               eng::ClampToInt(static_cast<int64_t>(diamond) - value));
    } else {
        const int64_t gained = static_cast<int64_t>(value) - diamond;
        LocalData::AddInt("totalDiamond", eng::ClampToInt(gained));
    }
    diamond = value;
    LocalData::SetInt("diamond", value);
    if (diamondText) diamondText->text = std::to_string(value);
}

int GamePanel::Power() const {
    // Summed in 64 bits: two items of 1,500,000,000 make 3,000,000,000, which is beyond an int,
    // and only the finished sum is brought back into range.
    int64_t sum = 0;
    for (const auto& item : profitList) sum += item->CurPower();
    return eng::ClampToInt(sum);
}

BigNum::Value GamePanel::Income(int second) const {
    // Adds up the items' income per second first and scales once: items earning 2 and 3 per second
    // give 300 for 60 seconds. With no items the result is zero.
    BigNum::Value sum{0, 0};
    for (const auto& item : profitList) sum = BigNum::Add(sum, item->IncomePerSec());
    return BigNum::Multiply(sum, static_cast<float>(second));
}

int GamePanel::GetAllProfitMinLevel() const {
    // Without this an empty list would return the int maximum that the search starts from.
    if (profitList.empty()) return 0;
    int lowest = std::numeric_limits<int>::max();
    for (const auto& item : profitList) lowest = std::min(lowest, item->CurLv());
    return lowest;
}

void GamePanel::ShowWallet() {
    goldText->text = BigNum::Show(gold);
    diamondText->text = std::to_string(diamond);
    UpdatePowerText();
}

void GamePanel::UpdatePowerText() {
    if (powerText) powerText->text = std::to_string(Power());
}

void GamePanel::TargetEffectAnim() {
    eng::Node* eff = targetEff.get();
    if (!eff || profitList.empty() || !profitList.front()->root) return;
    // An earlier run is rewound before the node is placed; afterwards, the rewind could put it
    // back where that run began.
    eng::tw::Rewind(eff);
    eff->SetPosition(profitList.front()->root->position());
    eff->localScale = {1, 1, 1};
    auto alive = alive_.Token();
    // The target is read after SetPosition, so the rise of 30 starts from the first item's place.
    // The items' own animations begin only when it ends.
    eng::tw::DOAnchorPosY(eff, eff->anchoredPosition.y + 30, 1.f)
        .SetEase(eng::Ease::Linear)
        .OnComplete([this, alive] {
            if (!alive) return;
            if (targetEff) targetEff->localScale = {0, 0, 0};
            for (auto& item : profitList) item->TargetAnim();
        });
}

// ---- the level-up mode ----

void GamePanel::OnUpLvModeClick() {
    // The scan stops at the first item that has reached kHighModesLevel, and once the flag is set
    // later clicks skip it, so the high modes stay on offer even if levels drop.
    if (!highModes_)
        highModes_ = std::any_of(profitList.begin(), profitList.end(),
                                 [](const auto& item) { return item->CurLv() >= kHighModesLevel; });
    int next = static_cast<int>(upLvType) + 1;
    // Below that level the step from X10 goes straight to MAX, passing over the modes between
    // them; a step beyond MAX wraps to X1. The plain step adds one to the enumerator's number, so
    // the cycle depends on the order in which UpLvType is declared.
    if (!highModes_ && upLvType == UpLvType::Ten) next = static_cast<int>(UpLvType::Max);
    if (next > static_cast<int>(UpLvType::Max)) next = static_cast<int>(UpLvType::One);
    upLvType = static_cast<UpLvType>(next);
    upLvBtnText->text = ModeLabel(upLvType);
    EventCenter::Broadcast(EventName::ChangeLerpLv, upLvType);
}

// ---- tabs ----

void GamePanel::OnTab(bool isOn, eng::Node* icon, eng::Node* iconSelected, const std::function<void()>& open,
                      const std::function<void()>& close, bool transmigrationTab) {
    if (TransmigrationPanel::isInTransmigrationAnim) {
        // The tab bar stays on the transmigration while its animation runs.
        if (!transmigrationTab && transmigrationTg) transmigrationTg->SetIsOn(true);
        return;
    }
    if (isOn) {
        if (icon) icon->localScale = {0, 0, 0};
        if (iconSelected) iconSelected->localScale = {1, 1, 1};
        open();
        // Runs after the tab's panel has opened, and only for the tab being switched on, so one
        // tab change closes the lottery once.
        if (MainScreenHooks::closeLottery) MainScreenHooks::closeLottery();
    } else {
        if (icon) icon->localScale = {1, 1, 1};
        if (iconSelected) iconSelected->localScale = {0, 0, 0};
        close();
    }
}

// ---- the sky ----

void GamePanel::UpdateBg() {
    if (!skyImg) return;
    const bool day = IsDayHour(eng::Clock::Current().LocalNow().hour);
    const char* phase = day ? kDaySky : kNightSky;
    // The sprite's own name tells which phase is showing. If the sprite did not load there is no
    // name, and the remembered phase stands in, so the lookup is not repeated at each check.
    const std::string shown = skyImg->sprite ? skyImg->sprite->name : skyShown_;
    if (shown == phase) return;
    skyShown_ = phase;
    skyImg->sprite = eng::SpriteCatalog::GetAtlasSprite(SpriteAtlas(), phase);
    const eng::SpritePtr piece = eng::SpriteCatalog::GetAtlasSprite(SpriteAtlas(), day ? kCloud : kStar);
    for (size_t i = 0; i < skyArr.size(); ++i) {
        eng::Image* img = skyArr[i].get();
        if (!img) continue;
        img->sprite = piece;
        img->SetNativeSize();
        // Both motions restart themselves on completion, so the old one has to be ended here or it
        // would go on moving a node the new phase now uses. The tweens are started on the node,
        // and the image is cleared as well.
        eng::tw::KillAll(img);
        eng::tw::KillAll(img->node());
        const float index = static_cast<float>(i);
        // The delay grows with the index, so the pieces do not move in step: piece 0 starts at
        // once, and star 3 waits 0.6 s.
        if (day)
            CloudMotion(img, index * static_cast<float>(eng::Random::Range(5, 10)));
        else
            StarMotion(img, index * 0.2f);
    }
}

void GamePanel::CloudMotion(eng::Image* image, float delay) {
    eng::Node* n = image->node();
    // Half the screen plus 300, so a cloud starts and ends beyond the edges: a width of 720 gives
    // a path from -660 to 660.
    const float e = Tool::instance().screenWidth / 2 + 300;
    n->anchoredPosition = {-e, static_cast<float>(eng::Random::Range(600, 1280))};
    const float s = eng::Random::Range(0.5f, 1.f);
    n->localScale = {s, s, 1};
    eng::Ref<eng::Image> img = image;
    auto alive = alive_.Token();
    eng::tw::DOAnchorPosX(n, e, eng::Random::Range(30.f, 50.f))
        .SetEase(eng::Ease::Linear)
        .SetDelay(delay)
        .OnComplete([this, alive, img, delay] {
            // Each crossing starts the next with a new height, size and speed but the same delay,
            // so the wait is repeated before every pass.
            if (alive && img) CloudMotion(img.get(), delay);
        });
}

void GamePanel::StarMotion(eng::Image* image, float delay) {
    eng::Node* n = image->node();
    const float half = Tool::instance().screenWidth / 2;
    n->anchoredPosition = {eng::Random::Range(-half, half),
                           static_cast<float>(eng::Random::Range(600, 1280))};
    eng::Ref<eng::Image> img = image;
    auto alive = alive_.Token();
    eng::tw::DOScale(n, eng::Random::Range(0.5f, 1.2f), eng::Random::Range(0.8f, 1.5f))
        .SetEase(eng::Ease::Linear)
        .SetDelay(delay)
        .SetLoops(2, eng::LoopType::Yoyo)
        .OnComplete([this, alive, img, delay] {
            if (alive && img) StarMotion(img.get(), delay);
        });
}

// The main screen's lock covers: id 0 the transmigration, 3 the shop (and the card button), 4 the prize
// wheel, 100 the gift tab, 101 the level tab. Other ids change nothing.
void GamePanel::LiftFeatureLock(int featureId) {
    auto lift = [](eng::Ref<eng::Node>& cover) {
        // An empty reference is skipped, so a feature whose cover is already gone can be reported
        // again.
        if (eng::Node* n = cover.get()) eng::Destroy(n);
    };
    switch (featureId) {
        case 0:
            lift(btnLock_transmigration);
            break;
        case 3:
            lift(btnLock_shop);
            if (propBtnRT) propBtnRT->localScale = {1, 1, 1};
            break;
        case 4:
            // The wheel has no cover to destroy; its button is shown by undoing the zero scale
            // from the constructor.
            if (lotteryBtn) lotteryBtn->localScale = {1, 1, 1};
            break;
        case kGiftTabFeature:
            lift(btnLock_gift);
            break;
        case kLevelTabFeature:
            lift(btnLock_level);
            break;
        default:
            break;
    }
}
