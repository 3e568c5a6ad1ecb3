#pragma once
// Draws placeholder art onto an ARGB8888 SDL surface: anti-aliased shapes from signed distances, gradients,
// and short labels in the CJK font. Everything is a pure function of its inputs, so the same recipe gives the
// same pixels.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace artgen {

using eng::Color;
using eng::Vec2;

class Painter {
  public:
    // Paints onto surface (not owned). fontPath "" draws no labels.
    Painter(SDL_Surface* surface, std::string fontPath);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int width() const;
    int height() const;

    // Fills where sdf(p) < 0 inside the box x0..x1, y0..y1 (pixels), blending shade(p) over what is there. p
    // is in pixels, y down, at pixel centres.
    template <class Sdf, class Shade>
    void Fill(float x0, float y0, float x1, float y1, Sdf sdf, Shade shade);

    void VerticalGradient(float x0, float y0, float x1, float y1, Color top, Color bottom);
    void RoundRect(float x0, float y0, float x1, float y1, float radius, Color top, Color bottom);
    // An outline of the rounded rectangle, `thickness` pixels wide, inside its edge.
    void RoundRectOutline(float x0, float y0, float x1, float y1, float radius, float thickness, Color color);
    void Circle(Vec2 c, float r, Color inner, Color outer);
    void Ring(Vec2 c, float r, float thickness, Color color);
    void Polygon(const std::vector<Vec2>& points, Color top, Color bottom);
    void PolygonOutline(const std::vector<Vec2>& points, float thickness, Color color);
    // Text centred on c, at most maxWidth wide (the size shrinks to fit; a long word goes on two lines rather
    // than shrinking far), white with a dark outline.
    void Label(const std::string& utf8, Vec2 c, float maxWidth, float pixelSize, Color color);

    static Color Darker(Color c, float k);
    static Color Lighter(Color c, float k);
    // Pleasant colour for a name (hue from its hash), deterministic.
    static Color ColorFor(const std::string& name, float saturation = 0.55f, float value = 0.9f);
    static uint32_t Hash(const std::string& s);
    static Color Hsv(float h, float s, float v);

    // Distance helpers (negative inside).
    static float SdRoundRect(Vec2 p, float x0, float y0, float x1, float y1, float r);
    static float SdPolygon(Vec2 p, const std::vector<Vec2>& pts);

    // A stroke along the circle of radius r about c from angle a0 to a1 (radians, y down), thickness wide.
    void Arc(Vec2 c, float r, float a0, float a1, float thickness, Color color);
    void Ellipse(Vec2 c, float rx, float ry, Color inner, Color outer);

  private:
    void LabelLine(const std::string& utf8, Vec2 c, int pixelSize, Color color);
    void Blend(int x, int y, Color c, float coverage);
    SDL_Surface* s_;
    std::string fontPath_;
};

template <class Sdf, class Shade>
void Painter::Fill(float bx0, float by0, float bx1, float by1, Sdf sdf, Shade shade) {
    const int xa = std::max(0, static_cast<int>(bx0) - 1), ya = std::max(0, static_cast<int>(by0) - 1);
    const int xb = std::min(width(), static_cast<int>(bx1) + 2),
              yb = std::min(height(), static_cast<int>(by1) + 2);
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            const float d = sdf(p);
            const float cov = eng::Clamp01(0.5f - d);
            if (cov > 0) Blend(x, y, shade(p), cov);
        }
}

}  // namespace artgen
