/*
 * Paints shapes and text into a 32-bit ARGB surface. Shape methods give Fill a bounding box, a
 * signed distance and a shade; Fill turns distance into coverage and sends the touched pixels to
 * Blend. Label measures the text to choose a size, then LabelLine renders it with SDL_ttf and
 * sends its pixels through the same Blend. The surface is the shared state, so later calls lie
 * over earlier ones. SDL_ttf must be initialised beforehand for labels to appear, since a font
 * that can't be opened draws nothing.
 */
#include "tools/artgen/Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace artgen {

// Keeps the bare pointer, so the surface must outlive the painter.
Painter::Painter(SDL_Surface* surface, std::string fontPath) : s_(surface), fontPath_(std::move(fontPath)) {}

Painter::~Painter() = default;

int Painter::width() const {
    return s_->w;
}
int Painter::height() const {
    return s_->h;
}

// Does no bounds check: Fill clips its box and LabelLine tests each pixel before calling. The
// address arithmetic relies on four bytes a pixel.
void Painter::Blend(int x, int y, Color c, float coverage) {
    auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s_->pixels) + y * s_->pitch) + x;
    auto byte = [](float v) { return static_cast<Uint32>(eng::Clamp01(v) * 255 + 0.5f); };
    // With full alpha the old pixel has no weight, so this shortcut gives what the blend below
    // would.
    if (c.a * coverage >= 1) {  // opaque: most pixels of a picture
        *px = 0xFF000000u | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
        return;
    }
    const Uint32 d = *px;
    const float da = (d >> 24) / 255.0f, dr = ((d >> 16) & 0xFF) / 255.0f, dg = ((d >> 8) & 0xFF) / 255.0f,
                db = (d & 0xFF) / 255.0f;
    const float sa = eng::Clamp01(c.a * coverage);
    // Source-over with straight (not premultiplied) alpha: channels are weighted by alpha, then
    // divided by the result's. Red at half coverage over an empty pixel gives oa 0.5 and r = 0.5 /
    // 0.5 = 1, so soft edges keep their colour instead of turning dark.
    const float oa = sa + da * (1 - sa);
    float r = 0, g = 0, b = 0;
    if (oa > 0) {
        r = (c.r * sa + dr * da * (1 - sa)) / oa;
        g = (c.g * sa + dg * da * (1 - sa)) / oa;
        b = (c.b * sa + db * da * (1 - sa)) / oa;
    }
    *px = (byte(oa) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

Color Painter::Darker(Color c, float k) {
    return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a};
}

// Moves each channel the fraction k of the way to white: 0.6 with k 0.5 becomes 0.8. Alpha stays.
Color Painter::Lighter(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// FNV-1a over the bytes, wrapping at 32 bits. Changing it would recolour the sprites whose colours
// come from their names and move the hills of landscapes.
uint32_t Painter::Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 16777619u;
    }
    return h;
}

// h counts turns of the colour wheel and must not be negative; whole turns drop out. Half a turn
// at full s and v gives i = 3, f = 0 and so {0, 1, 1}, cyan.
Color Painter::Hsv(float h, float s, float v) {
    h = std::fmod(h, 1.0f) * 6;
    const int i = static_cast<int>(h) % 6;
    const float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

// The hue is a whole degree, so names whose hashes agree modulo 360 share a colour.
Color Painter::ColorFor(const std::string& name, float saturation, float value) {
    return Hsv((Hash(name) % 360) / 360.0f, saturation, value);
}

// Folds p into one quarter about the centre and measures to the rectangle shrunk by r, then takes
// r off. For a box 0..100 with r 20, the point (110, 50) gives qx = 60 - 30 = 30 and a distance of
// 10. An oversized r is cut to half the shorter side, giving a pill.
float Painter::SdRoundRect(Vec2 p, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    r = std::clamp(r, 0.0f, std::min(hx, hy));
    const float qx = std::fabs(p.x - cx) - (hx - r), qy = std::fabs(p.y - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The size is the distance to the nearest edge, the sign an even-odd count of edges crossed to the
// right of p, so the points may run either way round. The last point joins the first.
float Painter::SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const float len2 = e.x * e.x + e.y * e.y;
        // A repeated point makes an edge of no length, which is measured as a point to avoid
        // dividing by zero.
        const float t = len2 > 0 ? eng::Clamp01((w.x * e.x + w.y * e.y) / len2) : 0;
        const Vec2 b = w - e * t;
        d = std::min(d, b.x * b.x + b.y * b.y);
        // Comparing both ends with the same strict test counts a shared corner once and skips
        // level edges, whose height would be a zero divisor.
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

void Painter::VerticalGradient(float x0, float y0, float x1, float y1, Color top, Color bottom) {
    Fill(
        x0, y0, x1, y1,
        [&](Vec2 p) {
            // A pixel centre just inside a whole-number edge has d = -0.5 and coverage 1, its
            // neighbour outside d = 0.5 and coverage 0, so such edges come out sharp.
            return std::max({x0 - p.x, p.x - x1, y0 - p.y, p.y - y1});
        },
        [&](Vec2 p) { return Color::Lerp(top, bottom, eng::Clamp01((p.y - y0) / std::max(1.0f, y1 - y0))); });
}

void Painter::RoundRect(float x0, float y0, float x1, float y1, float radius, Color top, Color bottom) {
    Fill(
        x0, y0, x1, y1, [&](Vec2 p) { return SdRoundRect(p, x0, y0, x1, y1, radius); },
        [&](Vec2 p) { return Color::Lerp(top, bottom, eng::Clamp01((p.y - y0) / std::max(1.0f, y1 - y0))); });
}

void Painter::RoundRectOutline(float x0, float y0, float x1, float y1, float radius, float thickness,
                               Color color) {
    Fill(
        x0, y0, x1, y1,
        [&](Vec2 p) {
            const float d = SdRoundRect(p, x0, y0, x1, y1, radius);
            // Keeps the band from the edge to thickness inside it. With thickness 4, d = -1 gives
            // -1 (painted) and d = -6 gives 2 (left alone).
            return std::max(d, -thickness - d);
        },
        [&](Vec2) { return color; });
}

void Painter::Circle(Vec2 c, float r, Color inner, Color outer) {
    Fill(
        c.x - r, c.y - r, c.x + r, c.y + r, [&](Vec2 p) { return (p - c).Length() - r; },
        [&](Vec2 p) {
            // Lit from the top left.
            const Vec2 light{c.x - r * 0.35f, c.y - r * 0.35f};
            // The far rim is about 1.5 r from the light and is clamped to outer, while the near
            // rim, about 0.5 r away, is still mostly inner.
            return Color::Lerp(inner, outer, eng::Clamp01((p - light).Length() / (r * 1.4f)));
        });
}

// r is the outer edge: r 50 with thickness 10 covers 40 to 50. Arc differs, centring its stroke on
// r.
void Painter::Ring(Vec2 c, float r, float thickness, Color color) {
    Fill(
        c.x - r, c.y - r, c.x + r, c.y + r,
        [&](Vec2 p) { return std::fabs((p - c).Length() - (r - thickness * 0.5f)) - thickness * 0.5f; },
        [&](Vec2) { return color; });
}

// Needs a0 <= a1. With y down, 0 to pi is the lower half of the circle, the shape of a smile.
void Painter::Arc(Vec2 c, float r, float a0, float a1, float thickness, Color color) {
    const Vec2 e0{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r},
        e1{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r};
    const float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
    Fill(
        c.x - r - thickness, c.y - r - thickness, c.x + r + thickness, c.y + r + thickness,
        [&](Vec2 p) {
            const Vec2 q = p - c;
            float off = std::atan2(q.y, q.x) - mid;
            // Folds the difference into -pi..pi so that arcs crossing the jump of atan2 stay
            // whole: mid 3 and a pixel at -3 give -6, folded to about 0.28.
            off = std::remainder(off, 2 * 3.14159265358979f);
            if (std::fabs(off) <= half) return std::fabs(q.Length() - r) - thickness * 0.5f;
            // Beyond the ends, the distance to the nearer end point gives round caps.
            return std::min((p - e0).Length(), (p - e1).Length()) - thickness * 0.5f;
        },
        [&](Vec2) { return color; });
}

void Painter::Ellipse(Vec2 c, float rx, float ry, Color inner, Color outer) {
    Fill(
        c.x - rx, c.y - ry, c.x + rx, c.y + ry,
        [&](Vec2 p) {
            // Scaled distance: exact enough at the edge for the ellipses of placeholder art.
            const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
            // Zero falls exactly on the ellipse, but along the longer axis the distance is
            // understated: with radii 20 and 10, one pixel out gives 0.5, a softer edge. Both
            // radii must be above zero.
            return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
        },
        [&](Vec2 p) {
            const Vec2 light{c.x - rx * 0.35f, c.y - ry * 0.35f};
            return Color::Lerp(inner, outer, eng::Clamp01((p - light).Length() / (std::max(rx, ry) * 1.4f)));
        });
}

namespace {
void Bounds(const std::vector<Vec2>& pts, float& x0, float& y0, float& x1, float& y1) {
    x0 = y0 = 1e30f;
    x1 = y1 = -1e30f;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
}
}  // namespace

// Fewer than three points enclose nothing. The gradient spans the height of the points' box, with
// a floor of 1 so a flat shape doesn't divide by zero.
void Painter::Polygon(const std::vector<Vec2>& pts, Color top, Color bottom) {
    if (pts.size() < 3) return;
    float x0, y0, x1, y1;
    Bounds(pts, x0, y0, x1, y1);
    Fill(
        x0, y0, x1, y1, [&](Vec2 p) { return SdPolygon(p, pts); },
        [&](Vec2 p) { return Color::Lerp(top, bottom, eng::Clamp01((p.y - y0) / std::max(1.0f, y1 - y0))); });
}

void Painter::PolygonOutline(const std::vector<Vec2>& pts, float thickness, Color color) {
    if (pts.size() < 3) return;
    float x0, y0, x1, y1;
    Bounds(pts, x0, y0, x1, y1);
    Fill(
        x0, y0, x1, y1,
        [&](Vec2 p) {
            const float d = SdPolygon(p, pts);
            return std::max(d, -thickness - d);
        },
        [&](Vec2) { return color; });
}

namespace {

// The size at which text fits maxWidth (at most px), and that width.
int FitSize(const std::string& fontPath, const std::string& text, int px, float maxWidth) {
    // Ends because px drops by at least one a pass down to 8, which is accepted even if the text
    // is still too wide. Returns 0 when the font can't be opened.
    for (;;) {
        TTF_Font* font = TTF_OpenFontIndex(fontPath.c_str(), px, 0);
        if (!font) return 0;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        TTF_CloseFont(font);
        if (w <= maxWidth || px <= 8) return px;
        // Scales by the measured excess: 40 px measuring 200 for a limit of 120 tries 24 next.
        px = std::max(8, std::min(px - 1, static_cast<int>(px * maxWidth / std::max(1, w))));
    }
}

// Byte offsets where the UTF-8 characters of s start.
std::vector<size_t> CharStarts(const std::string& s) {
    // UTF-8 continuation bytes have 10 as their top bits, so two three-byte characters give
    // offsets 0 and 3.
    std::vector<size_t> out;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    return out;
}

}  // namespace

void Painter::Label(const std::string& text, Vec2 c, float maxWidth, float pixelSize, Color color) {
    if (text.empty() || fontPath_.empty()) return;
    const int want = std::max(8, static_cast<int>(pixelSize));
    const int one = FitSize(fontPath_, text, want, maxWidth);
    if (one <= 0) return;
    // A long word that would shrink a lot reads better on two lines, split at its middle character.
    const std::vector<size_t> starts = CharStarts(text);
    if (one < want * 0.7f && starts.size() >= 4 && text.find('\n') == std::string::npos) {
        // An odd character goes to the first line: of five characters, three come first. Cutting
        // at a start offset keeps multi-byte characters whole.
        const size_t cut = starts[(starts.size() + 1) / 2];
        const std::string first = text.substr(0, cut), second = text.substr(cut);
        const int two =
            std::min({FitSize(fontPath_, first, want, maxWidth), FitSize(fontPath_, second, want, maxWidth),
                      static_cast<int>(want * 0.75f)});
        // Splits when it gains size. With want 40 and one 22, halves that fit at 40 are capped at
        // 30, and their centres lie 34.8 pixels apart.
        if (two > one) {
            const float gap = two * 0.58f;
            LabelLine(first, {c.x, c.y - gap}, two, color);
            LabelLine(second, {c.x, c.y + gap}, two, color);
            return;
        }
    }
    LabelLine(text, c, one, color);
}

void Painter::LabelLine(const std::string& text, Vec2 c, int px, Color color) {
    TTF_Font* font = TTF_OpenFontIndex(fontPath_.c_str(), px, 0);
    if (!font) return;
    const int outline = std::max(1, px / 14);
    TTF_SetFontOutline(font, outline);
    // Rendered while the outline is set, which must go back to 0 before the fill is rendered.
    SDL_Surface* back = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 30, 30, 255});
    TTF_SetFontOutline(font, 0);
    SDL_Surface* front =
        TTF_RenderUTF8_Blended(font, text.c_str(),
                               SDL_Color{static_cast<Uint8>(color.r * 255), static_cast<Uint8>(color.g * 255),
                                         static_cast<Uint8>(color.b * 255), 255});
    TTF_CloseFont(font);
    // Takes ownership of src and frees it along with the converted copy. A failed render skips
    // that layer.
    auto blit = [&](SDL_Surface* src) {
        if (!src) return;
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(src);
        if (!conv) return;
        const int ox = static_cast<int>(std::lround(c.x - conv->w * 0.5f));
        const int oy = static_cast<int>(std::lround(c.y - conv->h * 0.5f));
        for (int y = 0; y < conv->h; ++y)
            for (int x = 0; x < conv->w; ++x) {
                const int tx = ox + x, ty = oy + y;
                // Text reaching past the surface is cut here, as Blend would write outside the
                // pixels.
                if (tx < 0 || ty < 0 || tx >= width() || ty >= height()) continue;
                const Uint32 p =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(conv->pixels) + y * conv->pitch)[x];
                const float a = (p >> 24) / 255.0f;
                if (a <= 0) continue;
                Blend(tx, ty,
                      {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f, 1}, a);
            }
        SDL_FreeSurface(conv);
    };
    // The outlined text is wider by the outline on each side: both are centred on c.
    blit(back);
    // Goes second so that the fill covers the middle of the dark text and leaves its rim showing.
    blit(front);
}

}  // namespace artgen
