/*
 * Moves and scales panel nodes for opening and closing, keeping no state of its own between calls.
 * Both methods refuse a dead panel, rewind its tweens, and then set a pose or start a tween from
 * it. Closing ends at scale 0 and never destroys the node, so the same panel can be opened again.
 */
#include "framework/shell/PanelAnim.h"

#include <functional>

#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Screen.h"

namespace {

// Hides the panel only after its slide has ended. The tween is linked to the panel, and the
// callback holds a weak reference, so a panel destroyed on the way is not touched.
void HideAtEnd(eng::Tween t, eng::Node* panel) {
    eng::Ref<eng::Node> node(panel);
    t.SetLink(panel).OnComplete([node] {
        if (node) node->localScale = {0, 0, 0};
    });
}

}  // namespace

void PanelAnim::OpenAnim(eng::Node* panel, OpenType type) {
    if (!panel || !panel->IsAlive()) {
        eng::log::Error("PanelAnim::OpenAnim: no panel given to open");
        return;
    }
    // Whatever still runs on the panel (a close in progress, an earlier open) goes back to its start first.
    eng::tw::Rewind(panel);
    // A closed panel was left at scale 0, and the types that only move it would otherwise play
    // unseen.
    panel->localScale = {1, 1, 1};
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    switch (type) {
        case OpenType::Type_99:
            panel->anchoredPosition = {0, 0};
            break;
        case OpenType::Type_0:
            panel->localScale = {0.7f, 0.7f, 0};
            eng::tw::DOScale(panel, eng::Vec3{1, 1, 1}, kOpenSeconds);
            break;
        case OpenType::Type_1:
            panel->localScale = {0.7f, 0.7f, 0};
            // Overshoots to 1.02 and settles at 1, 0.25 s in all; z stays 0 until the second step.
            eng::tw::NewSequence()
                .Append(eng::tw::DOScale(panel, eng::Vec3{1.02f, 1.02f, 0}, kOpenSeconds))
                .Append(eng::tw::DOScale(panel, eng::Vec3{1, 1, 1}, 0.1f))
                .SetLink(panel);
            break;
        case OpenType::Type_2: {
            eng::Vec3 p = panel->localPosition();
            // The offset is added to wherever the panel stands, but the target is always x 0. With
            // a width of 1080, a panel at 0 starts from -540, and one closed by Type_2 at -1080
            // starts from -1620.
            p.x -= w / 2;
            panel->SetLocalPosition(p);
            eng::tw::DOLocalMoveX(panel, 0, kOpenSeconds);
            break;
        }
        case OpenType::Type_3: {
            eng::Vec3 p = panel->localPosition();
            p.y += h / 2;
            panel->SetLocalPosition(p);
            eng::tw::DOLocalMoveY(panel, 0, kOpenSeconds);
            break;
        }
        case OpenType::Type_4:
            eng::tw::NewSequence()
                .Append(eng::tw::DOAnchorPosY(panel, 20, 0.2f))
                .Append(eng::tw::DOAnchorPosY(panel, 0, 0.1f))
                .SetLink(panel);
            break;
    }
}

void PanelAnim::CloseAnim(eng::Node* panel, CloseType type) {
    if (!panel || !panel->IsAlive()) {
        eng::log::Error("PanelAnim::CloseAnim: no panel given to close");
        return;
    }
    eng::tw::Rewind(panel);
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    // Read after the rewind, so a tween cut short does not shift the point the slide is measured
    // from.
    const eng::Vec3 p = panel->localPosition();
    switch (type) {
        case CloseType::Type_0:
        case CloseType::Type_1:
            panel->localScale = {0, 0, 0};
            break;
        case CloseType::Type_2:
            HideAtEnd(eng::tw::DOLocalMoveX(panel, p.x - w, kCloseSeconds), panel);
            break;
        case CloseType::Type_3:
            HideAtEnd(eng::tw::DOLocalMoveY(panel, p.y + h, kCloseSeconds), panel);
            break;
        case CloseType::Type_4:
            HideAtEnd(eng::tw::DOLocalMoveY(panel, p.y - h, kCloseSeconds), panel);
            break;
    }
}
