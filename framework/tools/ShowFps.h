#pragma once
// Development counter: frame time, frame rate and total play time, redrawn once per `showTime` seconds, e.g.
// "16.7ms(60f/s) 01:02:05". Play time = saved "onlineTime" + whole seconds since the saved "loginTime".
// It draws into a red label (font size 40) that it adds at the top of the screen, left of the centre.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Text;
}

class ShowFps final : public eng::ComponentOf<ShowFps> {
  public:
    float showTime = 1;
    int count = 0;
    float deltaTime = 0;
    std::string strFpsInfo;

    void Awake() override;
    void Update() override;
    std::unique_ptr<eng::Component> Clone() const override;
    const char* TypeName() const override { return "ShowFps"; }

    // "{0:0.0}ms({1:0.}f/s) {2:D2}:{3:D2}:{4:D2}" for a window of `frames` frames over `seconds`.
    static std::string Format(int frames, float seconds, long long onlineSeconds);
    static void Register();

  private:
    eng::Text* label_ = nullptr;
};
