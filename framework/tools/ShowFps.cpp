/*
 * Counts frames and sums their times until a window of `showTime` is full, then formats the
 * averages and the play time into the text that the label created in Awake shows.
 */
#include "framework/tools/ShowFps.h"

#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/shell/SessionTime.h"

std::string ShowFps::Format(int frames, float seconds, long long onlineSeconds) {
    const double ms = frames > 0 ? seconds * 1000.0 / frames : 0;
    const double fps = seconds > 0 ? frames / static_cast<double>(seconds) : 0;
    if (onlineSeconds < 0) onlineSeconds = 0;
    // Hours are not wrapped at a day: 90061 s gives 25:01:01.
    return eng::Format("{0:0.0}ms({1:0.}f/s) {2:D2}:{3:D2}:{4:D2}", ms, fps, onlineSeconds / 3600,
                       onlineSeconds / 60 % 60, onlineSeconds % 60);
}

void ShowFps::Awake() {
    // The label: 100 x 100 screen pixels at the top, its left edge 100 pixels left of the centre.
    const eng::Canvas* canvas = node()->GetComponentInParent<eng::Canvas>();
    const float k = canvas ? canvas->scaleFactor() : 1;  // pixels per canvas unit
    eng::Node* n = node()->CreateChild("fpsLabel");
    n->anchorMin = n->anchorMax = {0, 1};
    n->pivot = {0, 1};
    // Dividing by k cancels the canvas scaling: 1080 pixels wide at k = 2 gives (540 - 100) / 2 =
    // 220 units.
    n->anchoredPosition = {(eng::Screen::width() / 2.f - 100) / k, 0};
    n->sizeDelta = {100 / k, 100 / k};
    label_ = n->AddComponent<eng::Text>();
    // Adding 0.5 rounds to nearest: k = 1.5 gives 27, where plain truncation gives 26.
    label_->fontSize = static_cast<int>(40 / k + 0.5f);
    label_->color = {1, 0, 0, 1};
    label_->raycastTarget = false;
    label_->richText = false;
}

void ShowFps::Update() {
    count += 1;
    deltaTime += eng::Time::deltaTime();
    // The window closes on the first frame reaching `showTime`, so the averages divide by the time
    // really summed.
    if (deltaTime >= showTime) {
        strFpsInfo = Format(count, deltaTime, SessionTime::PlayedAt(eng::Clock::Current().LocalNow()));
        count = 0;
        deltaTime = 0;
    }
    if (label_ && label_->IsAlive()) label_->text = strFpsInfo;
}

// Copies settings only; the counters start at zero and `label_` stays null until the copy's own
// Awake.
std::unique_ptr<eng::Component> ShowFps::Clone() const {
    auto c = std::make_unique<ShowFps>();
    c->SetEnabled(enabled());
    c->showTime = showTime;
    return c;
}

void ShowFps::Register() {
    eng::ComponentRegistry::Register<ShowFps>("ShowFps");
}
