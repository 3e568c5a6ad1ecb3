#pragma once
// Padding inside a layout's rectangle, in canvas units.
namespace eng {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace eng
