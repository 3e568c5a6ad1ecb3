/*
 * The constructor fills the banner's texts, starts an endless light pulse and opens the banner.
 * One button press then moves the map to its chapter, removes the banner's node and passes control
 * to the map's dialog and the owner's callback.
 */
#include "battles/NextChapter.h"

#include "battles/BattleLook.h"
#include "battles/LevelDialog.h"
#include "battles/LevelPanel.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/shell/View.h"

NextChapter::NextChapter(eng::Node* r, std::function<void()> onDone)
    : transform(r), onDone_(std::move(onDone)) {
    if (!r) throw std::invalid_argument("NextChapter needs the root of its template (got none)");
    eng::Bind<eng::Text>(r, "Image/Text").text = battles::Text(337);
    eng::Bind<eng::Text>(r, "btn/Text").text = battles::Text(338);
    eng::tw::DOFade(&eng::Bind<eng::Image>(r, "light"), 0.f, 0.7f)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo);
    eng::Bind<eng::Button>(r, "btn").onClick.AddListener([this] { OnClick(); }, r);
    if (View::instance) View::instance->OpenPanel(r, PanelAnim::OpenType::Type_1);
}

void NextChapter::OnClick() {
    View* view = View::instance;
    LevelPanel* map = view ? view->levelPanel : nullptr;
    // A cleared transform marks the button's work as done, so a second press does nothing.
    if (!transform) return;
    if (map) map->EnterChapter();
    if (view) view->ClosePanel(transform.get(), PanelAnim::CloseType::Type_1);
    eng::Destroy(transform.get());
    transform = nullptr;
    if (map && map->levelDialog) map->levelDialog->CheckDialog(1);
    // Stays last: the owner may drop this object inside the callback, so no member can be touched
    // afterwards.
    if (onDone_) onDone_();
}
