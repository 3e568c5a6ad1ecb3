/*
 * Turns an instance of the poster template into one bounty and changes its look on request. The
 * constructor binds the parts and hooks up the tap, SetPos places the poster from a table indexed
 * by bounty id, and OpenAnim plays a swing whose last angle equals that table's resting angle, so
 * the two tables must be changed together. Being grey has no flag of its own: it is the
 * background's material, which IsGray, SetGray and SetColorful share.
 */
#include "battles/boss/WantedItem.h"

#include <utility>
#include <vector>

#include "battles/BattleLook.h"
#include "battles/boss/WantedDetialPanel.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/shell/View.h"

// The sibling index is 9 minus the id, so of two overlapping posters the one with the lower id
// comes later in the draw order.
const WantedItem::Layout WantedItem::kLayouts[10] = {
    {{0.7f, 0.95f}, {-183, 555}, 1.4f, 15, 9},   {{0.46f, 0.95f}, {276, 515}, 1.4f, -10, 8},
    {{0.45f, 0.92f}, {-200, -44}, 1.4f, -10, 7}, {{0.6f, 0.95f}, {234, -99}, 1.4f, 4, 6},
    {{0.36f, 0.95f}, {-230, 576}, 1.7f, -10, 5}, {{0.67f, 0.95f}, {281, 532}, 1.7f, 7, 4},
    {{0.37f, 0.95f}, {34, -77}, 1.7f, -5, 3},    {{0.3f, 0.95f}, {163, 600}, 1.8f, -10, 2},
    {{0.9f, 0.94f}, {-107, 9}, 1.8f, 20, 1},     {{0.86f, 0.96f}, {173, 540}, 3, 12, 0},
};

namespace {

// The swing of each id: (angle in degrees, seconds), the last angle the resting one.
const std::vector<std::pair<float, float>> kSwing[10] = {
    {{5, 0.16f}, {20, 0.15f}, {13, 0.14f}, {15, 0.12f}},
    {{-18, 0.15f}, {-5, 0.15f}, {-16, 0.12f}, {-8, 0.11f}, {-10, 0.1f}},
    {{-15, 0.15f}, {-7, 0.13f}, {-12, 0.12f}, {-10, 0.1f}},
    {{10, 0.15f}, {0, 0.13f}, {7, 0.12f}, {2, 0.1f}, {4, 0.1f}},
    {{0, 0.15f}, {-15, 0.13f}, {-7, 0.12f}, {-12, 0.1f}, {-10, 0.1f}},
    {{0, 0.15f}, {10, 0.15f}, {3, 0.15f}, {7, 0.1f}},
    {{-10, 0.12f}, {-2, 0.12f}, {-7, 0.1f}, {-5, 0.1f}},
    {{-15, 0.15f}, {-5, 0.14f}, {-13, 0.13f}, {-8, 0.12f}, {-10, 0.1f}},
    {{10, 0.15f}, {28, 0.14f}, {15, 0.13f}, {23, 0.12f}, {18, 0.11f}, {20, 0.1f}},
    {{5, 0.15f}, {16, 0.14f}, {8, 0.13f}, {14, 0.12f}, {10, 0.11f}, {13, 0.1f}, {12, 0.1f}},
};

}  // namespace

WantedItem::WantedItem(eng::Node* root, const Wanted& w) : rect(root), wanted(w) {
    if (!root) throw std::invalid_argument("WantedItem needs the root of its template (got none)");
    bg = &eng::Bind<eng::Image>(root, "");
    boss = &eng::Bind<eng::Image>(root, "pic");
    death = eng::BindNode(root, "death");
    // The stamp is hidden by a zero scale, not deactivated; Death shows it by setting the scale.
    death->localScale = {0, 0, 0};
    if (Model::instance) boss->sprite = eng::SpriteCatalog::GetAtlasSprite(Model::instance->role, wanted.pic);
    boss->SetNativeSize();
    if (const Monster* m = battles::FindMonster(wanted.monsterId))
        eng::Bind<eng::Text>(root, "name").text = battles::Text(m->name);
    eng::Node* stars = eng::BindNode(root, "star");
    // The first star serves as the model: with one star in the template and wanted.star at 3, two
    // copies are added. Stars are never removed, so a lower count keeps what the template has.
    if (stars->childCount() > 0) {
        const eng::Node* first = stars->child(0);
        while (stars->childCount() < wanted.star) eng::Instantiate(*first, stars);
    }
    // The handler owns a copy of the row, so a tap does not reach back into this object.
    const Wanted record = wanted;
    eng::Bind<eng::Button>(root, "").onClick.AddListener(
        [record] {
            if (View::instance && View::instance->wantedDetialPanel)
                View::instance->wantedDetialPanel->OpenPanel(record);
        },
        root);
}

void WantedItem::SetPos() {
    if (!rect || !HasLayout(wanted.id)) return;
    const Layout& l = kLayouts[wanted.id];
    rect->pivot = l.pivot;
    rect->SetLocalPosition({l.position.x, l.position.y, 0});
    rect->localScale = {l.scale, l.scale, 0};
    rect->localRotation = l.angle;
    rect->SetSiblingIndex(l.sibling);
    if (wanted.id >= 4)
        if (auto* shadow = rect->GetComponent<eng::Shadow>()) {
            // Distance times scale stays at 14, so the shadow looks equally deep on every poster:
            // scale 1.7 gives about 8.2, scale 3 about 4.7.
            const float d = 10 / (l.scale / 1.4f);
            shadow->effectDistance = {d, -d};
        }
}

void WantedItem::OpenAnim() {
    if (!rect || !HasLayout(wanted.id)) return;
    eng::tw::Rewind(rect.get());
    eng::Sequence swing = eng::tw::NewSequence();
    // Appended turns play one after another: id 0 goes through 5, 20, 13 and 15 degrees in 0.57 s.
    for (const auto& [angle, seconds] : kSwing[wanted.id])
        swing.Append(eng::tw::DORotate(rect.get(), angle, seconds).SetEase(eng::Ease::OutSine));
    swing.SetLink(rect.get());
}

void WantedItem::Death(bool playAnim) {
    if (!death) return;
    // A slam still running would overwrite the scale set below.
    eng::tw::KillAll(death.get());
    if (!playAnim) {
        death->localScale = {1, 1, 1};
        return;
    }
    death->localScale = {3, 3, 1};
    eng::tw::DOScale(death.get(), 1.f, 0.12f).SetEase(eng::Ease::InQuart).SetLink(death.get());
}

bool WantedItem::IsGray() const {
    return bg && bg->material != nullptr;
}

void WantedItem::SetGray() {
    if (!bg || !View::instance) return;
    if (bg->material == View::instance->gray) return;
    bg->material = View::instance->gray;
    if (boss) boss->material = View::instance->gray;
    // The button sits on the same node as this image, so without raycasts the poster gets no taps.
    bg->raycastTarget = false;
}

void WantedItem::SetColorful() {
    if (!bg || !bg->material) return;
    bg->material = nullptr;
    if (boss) boss->material = nullptr;
    bg->raycastTarget = true;
}
