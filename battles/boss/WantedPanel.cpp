/*
 * Builds the bounty posters, pins those of the active level and moves the board on once that level
 * is cleared. StartUp must run first, since OpenPanel takes the active level from the last poster
 * in wantedItemList. DropDown moves a cleared level's posters to fallen_ and, after a delay,
 * LightLevel colours and pins the next level. Both ways of pinning fill the shared nail list from
 * index 0 and then drop the spares. Delayed steps go through RunLater, which skips them once the
 * board is destroyed.
 */
#include "battles/boss/WantedPanel.h"

#include <algorithm>
#include <string>

#include "battles/BattleLook.h"
#include "battles/boss/WantedDetialPanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/GameDay.h"
#include "framework/foundations/LocalData.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

// A bounty the board can show: its row exists with hit points.
bool Usable(const Wanted& w) {
    return w.hp > 0;
}

}  // namespace

WantedPanel::WantedPanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("WantedPanel needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    eng::Bind<eng::Text>(r, "title/Text").text = battles::Text(kTitleTextId);
    eng::Bind<eng::Button>(r, "closeBtn").onClick.AddListener([this] { ClosePanel(); }, r);
    eng::Node* nail = eng::BindNode(r, "nail");
    // The template's nail is the model of every other: hidden while unused, never destroyed.
    nail->SetActive(false);
    nailList.push_back(nail);
    count = &eng::Bind<eng::Text>(r, "count/Text");
    content = eng::BindNode(r, "content");
}

WantedPanel::~WantedPanel() {
    // A waiting step may hold this or poster pointers. Ending alive_ makes the token test in
    // RunLater fail, so the timer does not touch a destroyed board.
    alive_.End();
}

int WantedPanel::WantedCount() const {
    const int limit =
        Model::instance ? Model::instance->GlobalInt("wantedDailyTimes") : LocalData::kCountLimit;
    return LocalData::GetInt("wantedCount", 0, limit);
}

// The value is saved even when the text node is gone. With a table limit of 3, a value of 2 shows
// "2/3"; without a model it shows "2/".
void WantedPanel::SetWantedCount(int value) {
    LocalData::SetInt("wantedCount", value);
    const std::string limit =
        Model::instance ? Model::instance->GetGlobal("wantedDailyTimes") : std::string();
    if (count) count->text = eng::Format("{0}/{1}", value, limit);
}

// ---- building the posters ----

void WantedPanel::StartUp() {
    if (built_ || !transform) return;
    // Set before the building starts, so a later call neither doubles the posters nor retries one
    // that failed.
    built_ = true;
    if (const Model* model = Model::instance) {
        auto levelAlive = [model](int level) {
            for (const auto& [id, w] : model->wantedDic)
                if (w.level == level && Usable(w) && !WantedDetialPanel::IsDead(id)) return true;
            return false;
        };
        // Walking backwards leaves the lowest id at the end of the list. As cleared levels are
        // skipped, OpenPanel can read the active level from there, provided that levels rise with
        // the ids.
        for (auto it = model->wantedDic.rbegin(); it != model->wantedDic.rend(); ++it) {
            const Wanted& w = it->second;
            if (!Usable(w)) continue;
            const bool dead = WantedDetialPanel::IsDead(w.id);
            // A cleared level gets no poster at all.
            if (dead && !levelAlive(w.level)) continue;
            try {
                auto poster = std::make_unique<WantedItem>(
                    eng::Templates::Instantiate(WantedItem::kTemplate, content.get()), w);
                if (dead) {
                    poster->Death(false);
                    poster->SetGray();
                }
                wantedItemList.push_back(std::move(poster));
            } catch (const std::exception& e) {
                eng::log::Error(std::string("WantedPanel: ") + e.what());
            }
        }
    }
    // SetPos also sets the draw order among the posters, so it runs once all of them are under
    // content.
    for (auto& poster : wantedItemList) poster->SetPos();
    // Not a no-op: the setter also draws the counter.
    SetWantedCount(WantedCount());
}

// ---- nails ----

eng::Node* WantedPanel::Nail(size_t index) {
    // Copies are made until the index exists: with one nail, index 2 makes two. They take over
    // whatever state the first nail is in, so Pin sets activity, position and scale itself.
    while (nailList.size() <= index) {
        eng::Node* first = nailList.empty() ? nullptr : nailList.front().get();
        if (!first) return nullptr;
        eng::Node* copy = eng::Instantiate(*first, transform.get());
        nailList.push_back(copy);
    }
    return nailList[index].get();
}

void WantedPanel::Pin(WantedItem& poster, size_t index, float popFrom) {
    eng::Node* nail = Nail(index);
    if (!nail || !poster.rect) return;
    nail->SetActive(true);
    // Where the poster hangs, in the board's own space (the board may be scaled to 0 right now).
    eng::Vec3 p = poster.rect->localPosition();
    // Each parent's transform is applied going up, stopping below the board so that its own scale
    // stays out. A poster at (10, 20) in an unrotated content at (0, 100) with scale 2 gives (20,
    // 140).
    for (eng::Node* n = poster.rect->parent(); n && n != transform.get(); n = n->parent())
        p = eng::Affine::TRS(n->localPosition(), n->localRotation, n->localScale).Apply(p);
    if (nail->parent() != transform.get()) nail->SetParent(transform.get(), false);
    nail->SetLocalPosition(p);
    // A pop still running on a reused nail would go on overwriting the scale set below.
    eng::tw::KillAll(nail);
    if (popFrom > 0) {
        nail->localScale = {popFrom, popFrom, 1};
        eng::tw::DOScale(nail, 1.f, 0.15f).SetLink(nail);
    } else {
        nail->localScale = {1, 1, 1};
    }
}

// Runs from the back so that erasing does not shift the indices still to visit: with 5 nails and 3
// used, 4 and then 3 go. With 0 used, the first nail is only hidden, because Nail copies it.
void WantedPanel::DropSpareNails(size_t used) {
    for (size_t i = nailList.size(); i-- > used;) {
        if (i == 0) {
            if (eng::Node* n = nailList[0].get()) n->SetActive(false);
            continue;
        }
        if (eng::Node* n = nailList[i].get()) eng::Destroy(n);
        nailList.erase(nailList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void WantedPanel::RunLater(float seconds, std::function<void()> step) {
    auto alive = alive_.Token();
    // The timer may run on the Controller, outside the board, so the step is guarded by a token
    // and not by the board's own lifetime.
    auto routine = Tool::instance().Timerdown(
        seconds,
        [alive, step = std::move(step)] {
            if (alive) step();
        },
        transform.get());
    if (Controller::instance)
        Controller::instance->StartCoroutine(std::move(routine));
    else
        transform->StartRoutine(std::move(routine));
}

// ---- opening and closing ----

void WantedPanel::OpenPanel() {
    if (!transform) return;
    if (GameDay::IsNewDay(LocalData::GetString("wantedTime"))) SetWantedCount(0);
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_4);
    // With every level cleared there are no posters: the board opens bare, and back() below must
    // not run on an empty list.
    if (wantedItemList.empty()) return;
    const int level = wantedItemList.back()->wanted.level;
    std::vector<WantedItem*> pinned;
    for (auto it = wantedItemList.rbegin(); it != wantedItemList.rend(); ++it) {
        WantedItem& poster = **it;
        if (poster.wanted.level != level) {
            poster.SetGray();
            continue;
        }
        if (WantedDetialPanel::IsDead(poster.wanted.id)) {
            poster.Death(false);
            poster.SetGray();
        } else {
            poster.SetColorful();
        }
        Pin(poster, pinned.size(), 0);
        pinned.push_back(&poster);
    }
    DropSpareNails(pinned.size());
    // The raw pointers stay valid through the wait: DropDown moves posters to fallen_ instead of
    // destroying them, and RunLater drops the step if the board itself goes.
    RunLater(0.17f, [pinned] {
        for (WantedItem* poster : pinned) poster->OpenAnim();
    });
}

void WantedPanel::ClosePanel() {
    if (transform && View::instance)
        View::instance->ClosePanel(transform.get(), PanelAnim::CloseType::Type_4);
}

// ---- after a kill ----

void WantedPanel::DropDown(const Wanted& wanted) {
    const int level = wanted.level;
    bool onBoard = false;
    bool cleared = true;
    for (auto& poster : wantedItemList) {
        if (poster->wanted.level != level) continue;
        onBoard = true;
        if (poster->wanted.id == wanted.id) {
            poster->Death(true);
            poster->SetGray();
        }
        if (!WantedDetialPanel::IsDead(poster->wanted.id)) cleared = false;
    }
    // With two bosses in a level, the first kill ends here with a stamp; the second lets the level
    // fall.
    if (!onBoard || !cleared) return;

    // Scaled to 0 and kept, because LightLevel reuses these nails and Pin restores their scale.
    for (auto& nail : nailList)
        if (nail) nail->localScale = {0, 0, 0};
    for (auto it = wantedItemList.begin(); it != wantedItemList.end();) {
        if ((*it)->wanted.level != level) {
            ++it;
            continue;
        }
        eng::Node* r = (*it)->rect.get();
        // Stops tweens still running on the poster, such as a swing, which would compete with the
        // fall and the turn.
        eng::tw::KillAll(r);
        const float y = r->anchoredPosition.y;
        const float turn = eng::Random::Value() > 0.5f ? 20.f : -20.f;
        eng::tw::DOAnchorPosY(r, y - 1500, eng::Random::Range(0.8f, 1.2f))
            .SetEase(eng::Ease::InQuad)
            .SetDelay(0.5f)
            .SetLink(r);
        eng::tw::DORotate(r, r->localRotation + turn, eng::Random::Range(0.8f, 1.2f))
            .SetEase(eng::Ease::InQuad)
            .SetDelay(0.5f)
            .SetLink(r);
        // Ownership moves before the emptied slot is erased, so the node pointer and tweens above
        // keep their poster.
        fallen_.push_back(std::move(*it));
        it = wantedItemList.erase(it);
    }
    // The next level up that still has posters (levels rise one by one in a sound table).
    int next = level;
    for (auto& poster : wantedItemList)
        if (poster->wanted.level > level && (next == level || poster->wanted.level < next))
            next = poster->wanted.level;
    if (next == level) return;
    // The falls take at most 0.5 s of delay plus 1.2 s, so after 1.7 s the old posters are down.
    RunLater(1.7f, [this, next] { LightLevel(next); });
}

void WantedPanel::LightLevel(int level) {
    size_t used = 0;
    for (auto& poster : wantedItemList) {
        if (poster->wanted.level != level) continue;
        if (WantedDetialPanel::IsDead(poster->wanted.id)) {
            poster->Death(false);
            poster->SetGray();
        } else {
            poster->SetColorful();
        }
        // Nails start at 1.3 times their size and shrink to 1, whereas OpenPanel sets them at full
        // size at once.
        Pin(*poster, used++, 1.3f);
    }
    // If the fallen level had 4 nails and this one uses 2, the last two are destroyed here.
    DropSpareNails(used);
}
