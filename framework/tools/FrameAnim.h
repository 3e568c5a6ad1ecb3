#pragma once
// A frame-by-frame sprite animation (attack and skill flashes). The object is normally inactive: activating
// it plays the frames once (or endlessly with `loop`); a one-shot play hides the object at its end unless
// `freezeLastFrame`. The animation always runs forward; a negative framerate only makes it start on its last
// frame. Template: "behaviour": {"type": "FrameAnim", "frames": ["Atlas/sprite:hit_0", ...], "framerate": 15,
//            "loop": false, "freezeLastFrame": false, "ignoreTimeScale": true, "curve": [[0, 1], [1, 2]]}
// The frames are shown on the Image of the same node. The engine runs game time at real speed (there is no
// time scale), so `ignoreTimeScale` reads the same clock either way; it is kept so templates say what they
// mean.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/res/Sprite.h"

namespace eng {
class Image;
}

class FrameAnim final : public eng::ComponentOf<FrameAnim> {
  public:
    std::vector<eng::SpritePtr> frames;
    float framerate = 15;
    bool ignoreTimeScale = true;
    bool loop = false;
    bool freezeLastFrame = false;
    // Speed factor over the play's progress 0..1: keys (progress, factor), linear between keys and flat
    // beyond the ends. No keys: constant 1.
    std::vector<eng::Vec2> curve;

    eng::Image* image = nullptr;  // found at creation
    int currentFrameIndex = 0;
    float timer = 0;  // time of the last step; kept across plays
    bool forbidUpdate = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    std::unique_ptr<eng::Component> Clone() const override;
    const char* TypeName() const override { return "FrameAnim"; }

    float CurveAt(float progress) const;
    static void Register();

  private:
    void Reset();
    void Step(float now);
    float Now() const;
    void Show(int index);
};
