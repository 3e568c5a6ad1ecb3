#pragma once
// The layout check (engine/probe/LayoutCheck.h) on the frame as this backend draws it: labels measured with
// the font they are drawn in, contrast read from the frame drawn offscreen at the device's size without its
// texts.
#include <vector>

#include "engine/probe/LayoutCheck.h"

namespace eng {

class Renderer;

class DrawnLayout {
  public:
    // options.metrics and options.backdrop are filled here; the rest is passed on.
    static std::vector<LayoutFinding> Check(Renderer& renderer, LayoutCheck::Options options = {});
};

}  // namespace eng
