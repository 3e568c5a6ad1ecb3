#pragma once
// How panels come and go. Every animation first rewinds what still runs on the panel. Open types:
//   Type_99  anchored position (0, 0), no tween          Type_0  scale 0.7 -> 1 in 0.15 s
//   Type_1   scale 0.7 -> 1.02 in 0.15 s -> 1 in 0.1 s   Type_2  from half a screen width to the left to x 0
//   Type_3   from half a screen height above to y 0      Type_4  anchored y up to 20 in 0.2 s, back to 0 in
//   0.1 s
// Close types:
//   Type_0, Type_1  scale 0 at once
//   Type_2  slides a screen width left, Type_3 a screen height up, Type_4 a screen height down (0.15 s), then
//   scale 0
// A panel that closed off-screen needs an open type that moves it back (Type_2, Type_3, Type_4 or Type_99).
// Screen sizes are the device's pixels (eng::Screen).
#include "engine/core/Node.h"

class PanelAnim {
  public:
    enum class OpenType { Type_99 = 0, Type_0 = 1, Type_1 = 2, Type_2 = 3, Type_3 = 4, Type_4 = 5 };
    enum class CloseType { Type_0 = 0, Type_1 = 1, Type_2 = 2, Type_3 = 3, Type_4 = 4 };

    virtual ~PanelAnim() = default;

    // A null panel is refused (logged).
    void OpenAnim(eng::Node* panel, OpenType type);
    void CloseAnim(eng::Node* panel, CloseType type);

    static constexpr float kOpenSeconds = 0.15f;
    static constexpr float kCloseSeconds = 0.15f;
};
