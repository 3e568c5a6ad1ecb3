/*
 * Turns one sprite entry into a newly allocated ARGB8888 surface. The entry's draw string picks a
 * branch, and the branch stacks Painter shapes back to front, with the label over the result.
 * Sizes follow the shorter side, and outlines have a minimum width in pixels so that they survive
 * on tiny sprites. Colours come from the entry where given, otherwise from fixed defaults or a hue
 * hashed from the name, so a rebuild repeats the picture.
 */
#include "tools/artgen/Recipe.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// Colour lists may be short: an index past the end yields the fallback, so an entry with one
// colour still gets a derived second.
Color Pick(const SpriteSpec& s, size_t i, Color fallback) {
    return i < s.colors.size() ? s.colors[i] : fallback;
}

// Returns points * 2 corners that alternate between the two radii. The walk starts at -90 degrees,
// which is up because y grows downwards; with 5 points each step is 36 degrees.
std::vector<Vec2> Star(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -kPi / 2 + kPi * i / points;
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

void Landscape(Painter& p, const SpriteSpec& s, Color sky, Color horizon, Color ground) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const uint32_t seed = Painter::Hash(s.name);
    p.VerticalGradient(0, 0, w, h, sky, horizon);
    // A sun (or moon when the sky is dark) high on one side.
    const bool night = sky.r + sky.g + sky.b < 1.0f;
    const float sx = w * (0.2f + (seed % 60) / 100.0f), sy = h * 0.18f, sr = std::min(w, h) * 0.08f;
    p.Circle({sx, sy}, sr, night ? Color{1, 1, 0.92f} : Color{1, 0.98f, 0.8f},
             night ? Color{0.85f, 0.85f, 0.75f} : Color{1, 0.8f, 0.3f});
    // Three layers of hills, farther ones lighter.
    for (int layer = 0; layer < 3; ++layer) {
        // Later layers start lower (0.55, 0.67, 0.79 of the height) and have flatter waves, so
        // each one painted over the last leaves the crests behind it in view.
        const float base = h * (0.55f + 0.12f * layer);
        const float amp = h * (0.05f - 0.01f * layer);
        // Shifting the seed varies the layers. The result, 2 to 4, counts half waves across the
        // width, so 2 is one full sine.
        const float freq = 2 + ((seed >> (layer * 4)) % 3);
        const float phase = ((seed >> (layer * 5)) % 100) / 100.0f * kPi * 2;
        const Color col =
            Color::Lerp(Painter::Lighter(ground, 0.45f), Painter::Darker(ground, 0.15f), layer / 2.0f);
        // The function is a vertical distance, negative below the curve. The box starts two
        // amplitudes above the base, so crests, which rise by one, are not cut off.
        p.Fill(
            0, base - amp * 2, w, h,
            [&](Vec2 q) { return (base + std::sin(q.x / w * kPi * freq + phase) * amp) - q.y; },
            [&](Vec2) { return col; });
    }
}

}  // namespace

SDL_Surface* Recipe::Draw(const SpriteSpec& s, const std::string& fontPath, std::array<float, 4>& border) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return nullptr;
    SDL_FillRect(surf, nullptr, 0);
    Painter p(surf, fontPath);
    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h), m = std::min(w, h);
    const Vec2 c{w * 0.5f, h * 0.5f};
    const Color base = Pick(s, 0, Painter::ColorFor(s.name));
    const Color second = Pick(s, 1, Painter::Darker(base, 0.25f));
    border = s.border;
    const std::string& d = s.draw;
    if (d == "gradient") {
        p.VerticalGradient(0, 0, w, h, base, second);
    } else if (d == "circle") {
        // The radius stops one pixel short of the edge to leave room for the soft rim.
        p.Circle(c, m * 0.5f - 1, Painter::Lighter(base, 0.35f), second);
        p.Ring(c, m * 0.5f - 1, std::max(2.0f, m * 0.04f), Painter::Darker(base, 0.45f));
    } else if (d == "ring") {
        p.Ring(c, m * 0.5f - 1, std::max(2.0f, m * 0.14f), base);
    } else if (d == "star") {
        // Read again with its own fallback, so a star without colours is gold instead of the
        // hashed hue in base.
        const Color gold = Pick(s, 0, {1, 0.82f, 0.2f});
        const auto pts = Star(c, m * 0.48f, m * 0.2f, 5);
        p.Polygon(pts, Painter::Lighter(gold, 0.3f), Painter::Darker(gold, 0.15f));
        p.PolygonOutline(pts, std::max(1.5f, m * 0.03f), Painter::Darker(gold, 0.5f));
    } else if (d == "coin") {
        const Color gold = Pick(s, 0, {1, 0.78f, 0.15f});
        p.Circle(c, m * 0.5f - 1, Painter::Lighter(gold, 0.4f), Painter::Darker(gold, 0.2f));
        p.Ring(c, m * 0.5f - 1, std::max(2.0f, m * 0.06f), Painter::Darker(gold, 0.4f));
        p.Ring(c, m * 0.36f, std::max(1.5f, m * 0.03f), Painter::Darker(gold, 0.25f));
    } else if (d == "gem") {
        const Color g = Pick(s, 0, {0.35f, 0.75f, 1});
        const std::vector<Vec2> outline{{c.x - m * 0.42f, c.y - m * 0.12f},
                                        {c.x - m * 0.22f, c.y - m * 0.4f},
                                        {c.x + m * 0.22f, c.y - m * 0.4f},
                                        {c.x + m * 0.42f, c.y - m * 0.12f},
                                        {c.x, c.y + m * 0.45f}};
        p.Polygon(outline, Painter::Lighter(g, 0.3f), Painter::Darker(g, 0.3f));
        const std::vector<Vec2> top{{c.x - m * 0.42f, c.y - m * 0.12f},
                                    {c.x - m * 0.22f, c.y - m * 0.4f},
                                    {c.x + m * 0.22f, c.y - m * 0.4f},
                                    {c.x + m * 0.42f, c.y - m * 0.12f}};
        p.Polygon(top, Painter::Lighter(g, 0.6f), Painter::Lighter(g, 0.35f));
        p.PolygonOutline(outline, std::max(1.5f, m * 0.025f), Painter::Darker(g, 0.55f));
    } else if (d == "frame") {
        const float t = std::max(4.0f, std::round(m * 0.08f));
        // A negative radius means none was given; 0 is kept and makes square corners.
        const float r = s.radius >= 0 ? s.radius : std::round(m * 0.12f);
        p.RoundRect(0, 0, w, h, r, Pick(s, 1, {1, 1, 1, 0.85f}), Pick(s, 2, {0.92f, 0.92f, 0.92f, 0.85f}));
        p.RoundRectOutline(0, 0, w, h, r, t, base);
        if (!s.hasBorder) {
            // The border must cover the corner radius plus the line: a 100x100 frame has t = 8 and
            // r = 12, giving 20. The other two terms keep a middle to stretch: radius 30 on 64x64
            // would need 35 and is cut to 31, leaving 2 pixels.
            const float b = std::min({std::ceil(r + t), std::floor(w / 2 - 1), std::floor(h / 2 - 1)});
            border = {b, b, b, b};
        }
    } else if (d == "sectors") {
        // Six wedges, the first centred straight up, the rest clockwise.
        const float r = m * 0.5f - 1;
        const Color a = Pick(s, 0, {0.95f, 0.55f, 0.35f}), b = Pick(s, 1, {1, 0.9f, 0.6f});
        for (int k = 0; k < 6; ++k) {
            std::vector<Vec2> wedge{c};
            // Wedge 0 runs from -120 to -60 degrees, centred on -90; growing angles turn clockwise
            // because y points down.
            const float from = -kPi / 2 + (k - 0.5f) * kPi / 3;
            for (int i = 0; i <= 16; ++i) {
                const float t = from + (kPi / 3) * i / 16;
                wedge.push_back({c.x + std::cos(t) * r, c.y + std::sin(t) * r});
            }
            const Color col = k % 2 == 0 ? a : b;
            p.Polygon(wedge, Painter::Lighter(col, 0.15f), col);
        }
        p.Ring(c, r, std::max(3.0f, m * 0.03f), Pick(s, 2, {0.55f, 0.3f, 0.15f}));
    } else if (d == "landscape") {
        Landscape(p, s, Pick(s, 0, {0.55f, 0.8f, 1}), Pick(s, 1, {0.95f, 0.95f, 0.85f}),
                  Pick(s, 2, {0.35f, 0.65f, 0.3f}));
    } else {  // roundRect
        // Also reached by draw names that match no branch above.
        const float r = s.radius >= 0 ? s.radius : std::round(m * 0.18f);
        p.RoundRect(0, 0, w, h, r, Painter::Lighter(base, 0.2f), second);
        p.RoundRectOutline(0, 0, w, h, r, std::max(2.0f, std::round(m * 0.04f)),
                           Painter::Darker(base, 0.45f));
    }
    if (!s.label.empty()) p.Label(s.label, c, w * 0.86f, std::min(h * 0.42f, 96.0f), {1, 1, 1, 1});
    return surf;
}

}  // namespace artgen
