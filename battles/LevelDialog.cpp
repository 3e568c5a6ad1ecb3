/*
 * Plays a story dialog in three stages. CheckDialog finds the dialog for the current level,
 * PlayLine shows one line of it, and each tap goes through OnClick to the next line or to Finish.
 * Finish clears the state and hands control back to the level map: the strike after an opening
 * dialog, the map animation after a closing one. Where there is no dialog, CheckDialog takes that
 * same next step at once, so the flow goes on either way.
 */
#include "battles/LevelDialog.h"

#include "battles/BattleLook.h"
#include "battles/EnterLevelAnim.h"
#include "battles/LevelPanel.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/shell/View.h"

namespace {

LevelPanel* Map() {
    return View::instance ? View::instance->levelPanel : nullptr;
}

}  // namespace

LevelDialog::LevelDialog(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("LevelDialog needs the root of its template (got none)");
    dialogContent = eng::BindNode(r, "content");
    role = &eng::Bind<eng::SkeletonFigure>(r, "content/role");
    name = &eng::Bind<eng::Text>(r, "content/name");
    des = &eng::Bind<eng::Text>(r, "des");
    eng::Bind<eng::Button>(r, "").onClick.AddListener([this] { OnClick(); }, r);
    r->SetActive(false);
}

void LevelDialog::CheckDialog(int type) {
    LevelPanel* map = Map();
    const int levelId = map ? map->LevelID() : 0;
    // The key is the level id with the type as its last digit: level 12 gives 120 before the fight
    // and 121 after it. Working in double and saturating keeps a huge level id from overflowing
    // int.
    const int key = eng::SaturateToInt(static_cast<double>(levelId) * 10 + type);
    const auto& dialogs = Model::instance->dialogDic;
    if (auto it = dialogs.find(key); it != dialogs.end() && !it->second.word.empty()) {
        d = it->second;
        transform->SetActive(true);
        PlayLine();
    } else if (type == 0) {
        if (map && map->enterAnim) map->enterAnim->EnterAnim();
    } else if (map) {
        map->PlayAnim(true);
    }
}

void LevelDialog::PlayLine() {
    if (!d || dialogIndex < 0 || dialogIndex >= static_cast<int>(d->word.size())) return;
    const std::vector<int>& line = d->word[dialogIndex];
    // A line that is too short is logged and skipped on screen, but the index still counts it, so
    // the next tap moves on.
    if (line.size() < 2) {
        eng::log::Error("LevelDialog: dialog " + std::to_string(d->id) + " line " +
                        std::to_string(dialogIndex) + " needs a speaker and a text");
        return;
    }
    const auto& chars = Model::instance->CharaDic;
    auto speaker = chars.find(line[0]);
    if (speaker == chars.end()) {
        eng::log::Error("LevelDialog: no character " + std::to_string(line[0]));
    } else {
        role->initialFlipX = false;
        // A figure that fails to load costs no more than the figure: the name and the text below
        // are still shown.
        try {
            role->SetSkeletonData(battles::SkeletonPath(speaker->second.skeleton));
            role->Initialize(true);
            role->SetAnimation(0, "huxi", true);
        } catch (const std::exception& e) {
            eng::log::Error(std::string("LevelDialog: ") + e.what());
        }
        name->text = battles::Text(speaker->second.name);
    }
    // Odd lines speak from the other side; the name stays readable.
    const eng::Vec3 side = dialogIndex % 2 == 1 ? eng::Vec3{-1, 1, 1} : eng::Vec3{1, 1, 1};
    dialogContent->localScale = side;
    // The name is a child of the mirrored content, so its own -1 cancels the parent's -1.
    name->node()->localScale = side;
    eng::tw::Rewind(des.get());
    des->text.clear();
    const std::string& text = battles::Text(line[1]);
    // The duration grows with the length, so the typing speed stays the same: 20 UTF-16 units take
    // 1 second.
    eng::tw::DOText(des.get(), text, static_cast<float>(eng::utf::Utf16Length(text)) * kSecondsPerChar, true)
        .SetEase(eng::Ease::Linear);
}

void LevelDialog::OnClick() {
    if (!d) return;
    ++dialogIndex;
    if (dialogIndex < static_cast<int>(d->word.size())) {
        PlayLine();
        return;
    }
    Finish();
}

void LevelDialog::Finish() {
    eng::tw::KillAll(des.get());
    transform->SetActive(false);
    role->SetSkeletonData(eng::SkeletonDataPtr{});
    // Has to be read before d is reset. It relies on the record's id ending in the type digit, as
    // the lookup key does.
    const bool beforeLevel = d && std::to_string(d->id).back() == '0';
    d.reset();
    dialogIndex = 0;
    LevelPanel* map = Map();
    if (!map) return;
    if (beforeLevel) {
        if (map->enterAnim) map->enterAnim->EnterAnim();
    } else {
        map->PlayAnim(true);
    }
}
