/*
 * Turns a SpriteSpec into a new surface. Draw clears it, settles the colours, picks a recipe by
 * the spec's draw name and layers Painter calls from back to front, with the label last; the
 * larger pictures have their own helpers. Measures are mostly fractions of the width, height or
 * shorter side, with pixel floors that keep thin lines visible in small sprites. Variety comes
 * from the name's hash or the variant number rather than from chance, so a spec gives the same
 * picture again. The caller receives the surface to free and, through border, the nine-slice
 * margins.
 */
#include "tools/artgen/Recipe.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// Colours go by position, so what colour 0, 1 or 2 means is up to the recipe asking.
Color Pick(const SpriteSpec& s, size_t i, Color fallback) {
    return i < s.colors.size() ? s.colors[i] : fallback;
}

// Alternates outer and inner corners, starting straight up (y runs down) and going clockwise. Five
// points make ten corners, 36 degrees apart.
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
    // The sun's place and the hills come from the name, so renaming a landscape changes its
    // scenery as well as its file.
    const uint32_t seed = Painter::Hash(s.name);
    p.VerticalGradient(0, 0, w, h, sky, horizon);
    // A sun (or moon when the sky is dark) high on one side.
    const bool night = sky.r + sky.g + sky.b < 1.0f;
    // The remainder 0..59 puts the sun between 0.2 and 0.79 of the width.
    const float sx = w * (0.2f + (seed % 60) / 100.0f), sy = h * 0.18f, sr = std::min(w, h) * 0.08f;
    p.Circle({sx, sy}, sr, night ? Color{1, 1, 0.92f} : Color{1, 0.98f, 0.8f},
             night ? Color{0.85f, 0.85f, 0.75f} : Color{1, 0.8f, 0.3f});
    // Three layers of hills, farther ones lighter.
    for (int layer = 0; layer < 3; ++layer) {
        // Base lines fall at 0.55, 0.67 and 0.79 of the height while the waves get flatter.
        // Painting the far layer first lets the nearer ones cover its foot.
        const float base = h * (0.55f + 0.12f * layer);
        const float amp = h * (0.05f - 0.01f * layer);
        // Two to four half waves across the picture. The shifts take different bits of the seed
        // for each layer, so the hills don't run in parallel.
        const float freq = 2 + ((seed >> (layer * 4)) % 3);
        const float phase = ((seed >> (layer * 5)) % 100) / 100.0f * kPi * 2;
        const Color col =
            Color::Lerp(Painter::Lighter(ground, 0.45f), Painter::Darker(ground, 0.15f), layer / 2.0f);
        // The distance is measured straight down from the wave, not to its nearest point, which is
        // close enough on slopes this gentle. Everything below the wave is filled, and the box
        // starts an amplitude above the highest crest so that no crest is cut.
        p.Fill(
            0, base - amp * 2, w, h,
            [&](Vec2 q) { return (base + std::sin(q.x / w * kPi * freq + phase) * amp) - q.y; },
            [&](Vec2) { return col; });
    }
}

// Colours picked by a character's place: neighbours differ in hue, skin and hair.
Color Pal(int variant, float s, float v, float turn) {
    // turn is the step round the colour wheel between neighbours: with 0.137, places 0, 1 and 2
    // get hues 0.08, 0.217 and 0.354. Callers use different turns so that one figure's colours
    // don't move in step.
    return Painter::Hsv(std::fmod(0.08f + variant * turn, 1.0f), s, v);
}

void Face(Painter& p, const SpriteSpec& s, float w, float h) {
    // Indexes the tables below through remainders, so it must not be negative. Style and skin
    // repeat every 5 places, hair colour and accessory every 7, so the same combination returns
    // after 35.
    const int v = s.variant;
    const float m = std::min(w, h);
    const Vec2 c{w * 0.5f, h * 0.5f};
    static const Color skins[] = {{1, 0.87f, 0.74f},
                                  {0.94f, 0.76f, 0.6f},
                                  {0.78f, 0.57f, 0.42f},
                                  {1, 0.8f, 0.68f},
                                  {0.62f, 0.44f, 0.32f}};
    static const Color hairs[] = {{0.3f, 0.19f, 0.1f},  {0.1f, 0.1f, 0.12f}, {0.93f, 0.76f, 0.3f},
                                  {0.75f, 0.3f, 0.12f}, {0.7f, 0.7f, 0.74f}, {0.35f, 0.3f, 0.6f},
                                  {0.55f, 0.36f, 0.2f}};
    const Color back = s.colors.empty() ? Pal(v, 0.35f, 0.95f, 0.137f) : s.colors[0];
    // The factor 3 walks the skins in the order 0, 3, 1, 4, 2, so neighbours don't get adjacent
    // entries of the table.
    const Color skin = skins[(v * 3) % 5], hair = hairs[v % 7];
    const Color cloth = s.colors.size() > 1 ? s.colors[1] : Pal(v, 0.6f, 0.75f, 0.291f);
    // The plate, the shoulders, the head.
    p.Circle(c, m * 0.5f - 1, Painter::Lighter(back, 0.3f), back);
    const Vec2 head{c.x, c.y};
    const float hr = m * 0.24f;
    const int style = v % 5;
    // Must be painted before the shoulders and the head, which hide its middle and leave hair
    // showing at the sides.
    if (style == 1)  // long hair behind the head
        p.RoundRect(head.x - hr * 1.15f, head.y - hr * 0.6f, head.x + hr * 1.15f, head.y + hr * 1.5f,
                    hr * 0.6f, hair, Painter::Darker(hair, 0.2f));
    p.Fill(
        c.x - m * 0.4f, c.y + m * 0.18f, c.x + m * 0.4f, c.y + m * 0.5f,
        [&](Vec2 q) {
            // The body runs on down to 0.7 m, well past the plate. Taking the larger of the two
            // distances keeps what lies in both shapes, so the shoulders end along the plate's
            // curve, a pixel inside its edge.
            const float d = Painter::SdRoundRect(q, c.x - m * 0.34f, c.y + m * 0.24f, c.x + m * 0.34f,
                                                 c.y + m * 0.7f, m * 0.16f);
            return std::max(d, (q - c).Length() - (m * 0.5f - 2));
        },
        [&](Vec2) { return cloth; });
    p.Circle(head, hr, Painter::Lighter(skin, 0.15f), skin);
    // Hair on top, by style.
    const float top = head.y - hr;
    switch (style) {
        case 0:  // short: a cap of hair
        case 1:
            p.Fill(
                head.x - hr, top - 2, head.x + hr, head.y,
                [&](Vec2 q) {
                    // A disc slightly larger than the head, so no line of skin shows round the
                    // hair, cut off level at 0.35 hr above the head's centre to leave the face
                    // free.
                    return std::max((q - head).Length() - hr * 1.04f, q.y - (head.y - hr * 0.35f));
                },
                [&](Vec2) { return hair; });
            break;
        case 2: {  // spikes
            std::vector<Vec2> spikes;
            // Nine corners over the upper half circle, from the left (pi) to the right (2 pi). The
            // odd ones reach out to 1.35 hr and make four spikes; the polygon closes along a
            // straight hairline.
            for (int k = 0; k <= 8; ++k) {
                const float a = kPi + kPi * k / 8;
                const float r = hr * (k % 2 == 0 ? 1.0f : 1.35f);
                spikes.push_back({head.x + std::cos(a) * r, head.y - hr * 0.3f + std::sin(a) * r * 0.8f});
            }
            p.Polygon(spikes, hair, Painter::Darker(hair, 0.2f));
            break;
        }
        case 3:  // a bun
            // The bun goes first so that the cap of hair covers its base.
            p.Circle({head.x, top - hr * 0.15f}, hr * 0.4f, hair, Painter::Darker(hair, 0.2f));
            p.Fill(
                head.x - hr, top - 2, head.x + hr, head.y,
                [&](Vec2 q) {
                    return std::max((q - head).Length() - hr * 1.03f, q.y - (head.y - hr * 0.5f));
                },
                [&](Vec2) { return hair; });
            break;
        default:  // bald on top, hair at the sides
            p.Circle({head.x - hr * 0.92f, head.y - hr * 0.1f}, hr * 0.28f, hair, hair);
            p.Circle({head.x + hr * 0.92f, head.y - hr * 0.1f}, hr * 0.28f, hair, hair);
            break;
    }
    // Eyes and mouth.
    const Color ink{0.16f, 0.12f, 0.12f};
    // Half the distance between the eyes. The tears, cheeks and glasses use the same ex and ey, so
    // moving the eyes moves them too.
    const float ex = hr * 0.38f, ey = head.y + hr * 0.05f;
    // A mood other than "cry" gets the smiling face.
    if (s.mood == "cry") {
        // The lower part of a circle, which reads as a shut eye. The 0.2 trimmed from both ends
        // leaves room for the stroke's round caps.
        p.Arc({head.x - ex, ey - hr * 0.05f}, hr * 0.16f, 0.2f, kPi - 0.2f, std::max(2.0f, m * 0.02f), ink);
        p.Arc({head.x + ex, ey - hr * 0.05f}, hr * 0.16f, 0.2f, kPi - 0.2f, std::max(2.0f, m * 0.02f), ink);
        const Color tear{0.35f, 0.75f, 1, 0.95f};
        p.Ellipse({head.x - ex, ey + hr * 0.45f}, hr * 0.1f, hr * 0.22f, Painter::Lighter(tear, 0.4f), tear);
        p.Ellipse({head.x + ex, ey + hr * 0.45f}, hr * 0.1f, hr * 0.22f, Painter::Lighter(tear, 0.4f), tear);
        // Negative angles take the upper part of the circle, so the corners of the mouth point
        // down.
        p.Arc({head.x, ey + hr * 0.75f}, hr * 0.3f, -kPi + 0.5f, -0.5f, std::max(2.0f, m * 0.022f), ink);
    } else {
        p.Circle({head.x - ex, ey}, hr * 0.1f, ink, ink);
        p.Circle({head.x + ex, ey}, hr * 0.1f, ink, ink);
        // Partly transparent, so the cheeks tint whichever skin is below.
        p.Circle({head.x - ex * 1.5f, ey + hr * 0.35f}, hr * 0.12f, {1, 0.6f, 0.6f, 0.6f},
                 {1, 0.6f, 0.6f, 0.4f});
        p.Circle({head.x + ex * 1.5f, ey + hr * 0.35f}, hr * 0.12f, {1, 0.6f, 0.6f, 0.6f},
                 {1, 0.6f, 0.6f, 0.4f});
        // The lower part of the circle, with the corners of the mouth turned up.
        p.Arc({head.x, ey + hr * 0.12f}, hr * 0.38f, 0.45f, kPi - 0.45f, std::max(2.0f, m * 0.022f), ink);
    }
    // An accessory of its own.
    const Color acc = Pal(v, 0.75f, 0.9f, 0.419f);
    // Uses the same remainder as the hair colour, so an accessory comes with one hair colour:
    // places 3 and 10 both have glasses and the fourth colour.
    switch (v % 7) {
        case 0:  // a tall cook's hat
            p.RoundRect(head.x - hr * 0.6f, top - hr * 0.6f, head.x + hr * 0.6f, top + hr * 0.2f, hr * 0.3f,
                        {1, 1, 1}, {0.9f, 0.9f, 0.92f});
            break;
        case 1:  // a headband
            p.RoundRect(head.x - hr, head.y - hr * 0.62f, head.x + hr, head.y - hr * 0.4f, hr * 0.1f, acc,
                        Painter::Darker(acc, 0.2f));
            break;
        case 2:  // a flower
            // Five petals 72 degrees apart; the yellow centre follows so that it covers where they
            // meet.
            for (int k = 0; k < 5; ++k) {
                const float a = kPi * 2 * k / 5;
                p.Circle({head.x + hr * 0.7f + std::cos(a) * hr * 0.17f,
                          top + hr * 0.35f + std::sin(a) * hr * 0.17f},
                         hr * 0.14f, Painter::Lighter(acc, 0.3f), acc);
            }
            p.Circle({head.x + hr * 0.7f, top + hr * 0.35f}, hr * 0.1f, {1, 0.9f, 0.3f}, {1, 0.8f, 0.2f});
            break;
        case 3:  // round glasses
            p.Ring({head.x - ex, ey}, hr * 0.24f, std::max(2.0f, m * 0.018f), ink);
            p.Ring({head.x + ex, ey}, hr * 0.24f, std::max(2.0f, m * 0.018f), ink);
            break;
        case 4:  // a crown
        {
            std::vector<Vec2> crown{
                {head.x - hr * 0.6f, top + hr * 0.15f}, {head.x - hr * 0.6f, top - hr * 0.5f},
                {head.x - hr * 0.3f, top - hr * 0.15f}, {head.x, top - hr * 0.6f},
                {head.x + hr * 0.3f, top - hr * 0.15f}, {head.x + hr * 0.6f, top - hr * 0.5f},
                {head.x + hr * 0.6f, top + hr * 0.15f}};
            p.Polygon(crown, {1, 0.88f, 0.35f}, {0.95f, 0.68f, 0.1f});
            break;
        }
        case 5:  // a pointed hat
        {
            // The tallest of the hats: its tip is hr + 0.8 hr = 0.432 m above the centre, still
            // inside the plate's radius of about 0.5 m.
            std::vector<Vec2> hat{{head.x - hr * 1.1f, top + hr * 0.35f},
                                  {head.x + hr * 0.15f, top - hr * 0.8f},
                                  {head.x + hr * 1.1f, top + hr * 0.35f}};
            p.Polygon(hat, Painter::Lighter(acc, 0.2f), Painter::Darker(acc, 0.2f));
            break;
        }
        default:  // a bow tie
        {
            // The head ends 0.24 m below the centre, so at 0.29 m the bow sits just under the
            // chin. Its two triangles share the point at by.
            const float by = c.y + m * 0.29f;
            p.Polygon({{c.x, by}, {c.x - m * 0.1f, by - m * 0.06f}, {c.x - m * 0.1f, by + m * 0.06f}}, acc,
                      acc);
            p.Polygon({{c.x, by}, {c.x + m * 0.1f, by - m * 0.06f}, {c.x + m * 0.1f, by + m * 0.06f}}, acc,
                      acc);
            break;
        }
    }
    // Comes last to cover the plate's edge and whatever the layers before left on it.
    p.Ring(c, m * 0.5f - 1, std::max(2.0f, m * 0.035f), Painter::Darker(back, 0.45f));
}

// A boss on a poster: a round body with horns or ears, one to three eyes, teeth and small arms.
void Creature(Painter& p, const SpriteSpec& s, float w, float h) {
    // The headgear goes by v % 3 and the eyes by v % 4, so a combination returns after 12 places.
    // As with faces, v must not be negative.
    const int v = s.variant;
    const Color body = s.colors.empty() ? Pal(v, 0.6f, 0.75f, 0.161f) : s.colors[0];
    const Color dark = Painter::Darker(body, 0.4f), light = Painter::Lighter(body, 0.35f);
    // Below the middle to leave room for the horns: their tips rise 1.45 ry = 0.435 h, ending
    // 0.145 h from the top.
    const Vec2 c{w * 0.5f, h * 0.58f};
    const float rx = w * 0.36f, ry = h * 0.3f;
    // Ground shadow, horns or ears, arms, the body and its belly.
    p.Ellipse({c.x, c.y + ry * 1.02f}, rx * 1.05f, ry * 0.16f, {0, 0, 0, 0.25f}, {0, 0, 0, 0.1f});
    const Color horn{0.96f, 0.92f, 0.8f};
    // Whichever is chosen is painted before the body, which then hides its roots.
    switch (v % 3) {
        case 0:
            p.Polygon({{c.x - rx * 0.7f, c.y - ry * 0.6f},
                       {c.x - rx * 0.95f, c.y - ry * 1.45f},
                       {c.x - rx * 0.3f, c.y - ry * 0.85f}},
                      horn, Painter::Darker(horn, 0.2f));
            p.Polygon({{c.x + rx * 0.7f, c.y - ry * 0.6f},
                       {c.x + rx * 0.95f, c.y - ry * 1.45f},
                       {c.x + rx * 0.3f, c.y - ry * 0.85f}},
                      horn, Painter::Darker(horn, 0.2f));
            break;
        case 1:
            p.Ellipse({c.x - rx * 0.65f, c.y - ry * 0.85f}, rx * 0.25f, ry * 0.35f, body, dark);
            p.Ellipse({c.x + rx * 0.65f, c.y - ry * 0.85f}, rx * 0.25f, ry * 0.35f, body, dark);
            break;
        default: {
            std::vector<Vec2> crest;
            // Seven corners from left to right, alternately low and high, giving three peaks.
            for (int k = 0; k <= 6; ++k)
                crest.push_back({c.x - rx * 0.6f + rx * 1.2f * k / 6, c.y - ry * (k % 2 == 0 ? 0.8f : 1.3f)});
            // Closes the crest from right to left so that its outline doesn't cross itself. At 0.6
            // rx the body reaches up to 0.8 ry, so these corners at 0.5 ry end up hidden behind
            // it.
            crest.push_back({c.x + rx * 0.6f, c.y - ry * 0.5f});
            crest.push_back({c.x - rx * 0.6f, c.y - ry * 0.5f});
            p.Polygon(crest, Painter::Lighter(dark, 0.2f), dark);
            break;
        }
    }
    // The arms are centred on the body's sides and painted before it, so their inner halves
    // disappear behind it.
    p.Ellipse({c.x - rx * 1.0f, c.y + ry * 0.1f}, rx * 0.22f, ry * 0.32f, body, dark);
    p.Ellipse({c.x + rx * 1.0f, c.y + ry * 0.1f}, rx * 0.22f, ry * 0.32f, body, dark);
    p.Ellipse(c, rx, ry, light, body);
    p.Ellipse({c.x, c.y + ry * 0.4f}, rx * 0.55f, ry * 0.45f, Painter::Lighter(body, 0.6f), light);
    // Eyes: one, two or three.
    const int eyes = 1 + (v % 4 == 0 ? 0 : v % 4 == 3 ? 2 : 1);
    const Color ink{0.1f, 0.08f, 0.08f};
    // Over four places the number of eyes runs 1, 2, 2, 3.
    for (int k = 0; k < eyes; ++k) {
        // Spreads the eyes evenly about the middle: two sit at -0.275 and 0.275 rx, three at
        // -0.55, 0 and 0.55 rx. A single eye is larger and centred.
        const float ex = c.x + (eyes == 1 ? 0 : (k - (eyes - 1) * 0.5f) * rx * 0.55f);
        const float er = rx * (eyes == 1 ? 0.26f : 0.18f), ey = c.y - ry * 0.35f;
        p.Circle({ex, ey}, er, {1, 1, 1}, {0.9f, 0.9f, 0.9f});
        // Set a little right and down of the eye's centre, the same way in each eye so that they
        // look in one direction.
        p.Circle({ex + er * 0.2f, ey + er * 0.1f}, er * 0.5f, ink, ink);
        // A frown above each eye.
        p.Polygon({{ex - er * 1.1f, ey - er * 1.3f},
                   {ex + er * 1.1f, ey - er * 0.9f},
                   {ex + er * 1.1f, ey - er * 0.6f},
                   {ex - er * 1.1f, ey - er * 1.0f}},
                  dark, dark);
    }
    // A wide mouth with teeth.
    const float my = c.y + ry * 0.12f, mw = rx * 0.7f;
    p.RoundRect(c.x - mw, my - ry * 0.1f, c.x + mw, my + ry * 0.18f, ry * 0.1f, {0.35f, 0.05f, 0.08f},
                {0.25f, 0.03f, 0.05f});
    for (int k = 0; k < 4; ++k) {
        // Tooth centres fall at 1/8, 3/8, 5/8 and 7/8 of the mouth. They are 0.5 mw apart and 0.36
        // mw wide, which leaves gaps between them.
        const float tx = c.x - mw + mw * 2 * (k + 0.5f) / 4;
        p.Polygon(
            {{tx - mw * 0.18f, my - ry * 0.1f}, {tx + mw * 0.18f, my - ry * 0.1f}, {tx, my + ry * 0.07f}},
            {1, 1, 1}, {0.9f, 0.9f, 0.88f});
    }
}

// A selected bottom tab: a soft glow, a raised disc in the tab's colour with a white rim and its word.
void Tab(Painter& p, const SpriteSpec& s, float w, float h) {
    const float m = std::min(w, h);
    const Vec2 c{w * 0.5f, h * 0.5f};
    const Color base = s.colors.empty() ? Painter::ColorFor(s.name) : s.colors[0];
    // The glow holds alpha 0.85 out to 0.3 m, then fades to nothing at 0.5 m; at 0.4 m it is
    // 0.425. The disc covers its inner part, so what shows is the fading ring outside.
    p.Fill(
        0, 0, w, h, [&](Vec2 q) { return (q - c).Length() - m * 0.5f; },
        [&](Vec2 q) {
            const float t = eng::Clamp01(((q - c).Length() - m * 0.3f) / (m * 0.2f));
            Color g = Painter::Lighter(base, 0.5f);
            g.a = 0.85f * (1 - t);
            return g;
        });
    // A darker disc, slightly larger and lower than the one painted over it, shows as a thick
    // lower edge and makes the tab look raised.
    p.Circle({c.x, c.y + m * 0.03f}, m * 0.38f, Painter::Darker(base, 0.35f), Painter::Darker(base, 0.45f));
    p.Circle(c, m * 0.37f, Painter::Lighter(base, 0.45f), base);
    p.Ring(c, m * 0.37f, std::max(3.0f, m * 0.05f), {1, 1, 1, 0.95f});
    // Four points, placed up and to the right so that the sparkle lies across the white rim.
    const auto sparkle = Star({c.x + m * 0.3f, c.y - m * 0.3f}, m * 0.11f, m * 0.04f, 4);
    p.Polygon(sparkle, {1, 1, 0.85f}, {1, 0.95f, 0.6f});
}

// A medal: two ribbon tails under a round plate.
void Badge(Painter& p, const SpriteSpec& s, float w, float h) {
    const float m = std::min(w, h);
    // Draw places a badge's label at the same 0.44 h, so the two numbers have to change together.
    const Vec2 c{w * 0.5f, h * 0.44f};
    const Color base = s.colors.empty() ? Painter::ColorFor(s.name) : s.colors[0];
    // Hashing the name with a suffix gives the ribbon a hue of its own that still depends only on
    // the name.
    const Color ribbon =
        s.colors.size() > 1 ? s.colors[1] : Painter::ColorFor(s.name + "#ribbon", 0.6f, 0.8f);
    // The middle lower corner is higher than the two beside it, which cuts the notch in the tail.
    // The tails start level with the plate's centre, so the plate painted later hides their tops.
    p.Polygon({{c.x - m * 0.28f, c.y},
               {c.x - m * 0.05f, c.y},
               {c.x - m * 0.14f, h - 2},
               {c.x - m * 0.26f, h - m * 0.1f},
               {c.x - m * 0.38f, h - 2}},
              ribbon, Painter::Darker(ribbon, 0.25f));
    p.Polygon({{c.x + m * 0.05f, c.y},
               {c.x + m * 0.28f, c.y},
               {c.x + m * 0.38f, h - 2},
               {c.x + m * 0.26f, h - m * 0.1f},
               {c.x + m * 0.14f, h - 2}},
              ribbon, Painter::Darker(ribbon, 0.25f));
    p.Circle(c, m * 0.42f, Painter::Lighter(base, 0.35f), Painter::Darker(base, 0.15f));
    p.Ring(c, m * 0.42f, std::max(2.0f, m * 0.05f), Painter::Darker(base, 0.45f));
    p.Ring(c, m * 0.33f, std::max(1.5f, m * 0.02f), Painter::Lighter(base, 0.5f));
}

}  // namespace

// Returns null, leaving border untouched, if the surface can't be made. Otherwise the caller must
// free the result with SDL_FreeSurface.
SDL_Surface* Recipe::Draw(const SpriteSpec& s, const std::string& fontPath, std::array<float, 4>& border) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return nullptr;
    // Zero is fully transparent: what the recipe doesn't paint stays see-through, and soft edges
    // blend with nothing.
    SDL_FillRect(surf, nullptr, 0);
    Painter p(surf, fontPath);
    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h), m = std::min(w, h);
    const Vec2 c{w * 0.5f, h * 0.5f};
    // Without colours the name decides the base, and the second shade follows from the base, so an
    // entry giving one colour still gets a matching pair.
    const Color base = Pick(s, 0, Painter::ColorFor(s.name));
    const Color second = Pick(s, 1, Painter::Darker(base, 0.25f));
    border = s.border;
    // A name that matches no branch below is drawn as a roundRect.
    const std::string& d = s.draw;
    if (d == "gradient") {
        p.VerticalGradient(0, 0, w, h, base, second);
    } else if (d == "circle") {
        // One pixel short of the half size, so that the smooth edge isn't cut off by the surface's
        // border.
        p.Circle(c, m * 0.5f - 1, Painter::Lighter(base, 0.35f), second);
        p.Ring(c, m * 0.5f - 1, std::max(2.0f, m * 0.04f), Painter::Darker(base, 0.45f));
    } else if (d == "ring") {
        p.Ring(c, m * 0.5f - 1, std::max(2.0f, m * 0.14f), base);
    } else if (d == "star") {
        // Star, coin and gem have fixed default colours instead of one from the name, so
        // uncoloured ones look alike whatever they are called.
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
        // Repeats the upper four corners of the outline, so the lighter facet meets the gem's edge
        // exactly; change both lists together.
        const std::vector<Vec2> top{{c.x - m * 0.42f, c.y - m * 0.12f},
                                    {c.x - m * 0.22f, c.y - m * 0.4f},
                                    {c.x + m * 0.22f, c.y - m * 0.4f},
                                    {c.x + m * 0.42f, c.y - m * 0.12f}};
        p.Polygon(top, Painter::Lighter(g, 0.6f), Painter::Lighter(g, 0.35f));
        p.PolygonOutline(outline, std::max(1.5f, m * 0.025f), Painter::Darker(g, 0.55f));
    } else if (d == "frame") {
        const float t = std::max(4.0f, std::round(m * 0.08f));
        const float r = s.radius >= 0 ? s.radius : std::round(m * 0.12f);
        // In a frame the first colour is the outline, and the second and third are the inside from
        // top to bottom.
        p.RoundRect(0, 0, w, h, r, Pick(s, 1, {1, 1, 1, 0.85f}), Pick(s, 2, {0.92f, 0.92f, 0.92f, 0.85f}));
        p.RoundRectOutline(0, 0, w, h, r, t, base);
        if (!s.hasBorder) {
            // The border holds the whole corner and the outline, so nine-slice stretching leaves
            // them alone. A 128 pixel square has r 15 and t 10, giving 25. The caps keep a middle
            // to stretch: 40 pixels allow at most 19 a side, leaving 2.
            const float b = std::min({std::ceil(r + t), std::floor(w / 2 - 1), std::floor(h / 2 - 1)});
            border = {b, b, b, b};
        }
    } else if (d == "sectors") {
        // Six wedges, the first centred straight up, the rest clockwise.
        const float r = m * 0.5f - 1;
        const Color a = Pick(s, 0, {0.95f, 0.55f, 0.35f}), b = Pick(s, 1, {1, 0.9f, 0.6f});
        for (int k = 0; k < 6; ++k) {
            std::vector<Vec2> wedge{c};
            // For k = 0 the wedge runs from -120 to -60 degrees, centred straight up. Later ones
            // follow clockwise, since y runs down.
            const float from = -kPi / 2 + (k - 0.5f) * kPi / 3;
            // Sixteen straight steps of 3.75 degrees stand in for the arc; both ends are included
            // so that neighbouring wedges meet.
            for (int i = 0; i <= 16; ++i) {
                const float t = from + (kPi / 3) * i / 16;
                wedge.push_back({c.x + std::cos(t) * r, c.y + std::sin(t) * r});
            }
            const Color col = k % 2 == 0 ? a : b;
            p.Polygon(wedge, Painter::Lighter(col, 0.15f), col);
        }
        // Without a third colour the disc has no rim of its own (a fixed rim drawn over it hides its edge).
        if (s.colors.size() != 2) p.Ring(c, r, std::max(3.0f, m * 0.03f), Pick(s, 2, {0.55f, 0.3f, 0.15f}));
    } else if (d == "rim") {
        // Wide enough to cover the outer 5% of a disc of 88% its size turning under it: a turned picture's
        // edge is where its steps show.
        const float r = m * 0.5f - 1;
        // For 500 pixels the band covers radii 203 to 249. A disc of 88% ends near 220, so its
        // edge turns well underneath.
        p.Ring(c, r, m * 0.092f, base);
        // Starts 0.07 m in and is 0.022 m wide, so it ends at 0.092 m, flush with the band's inner
        // edge. These three numbers belong together.
        p.Ring(c, r - m * 0.07f, m * 0.022f, Pick(s, 1, Painter::Darker(base, 0.5f)));
        p.Ring(c, r, std::max(2.0f, m * 0.008f), Painter::Darker(base, 0.3f));
    } else if (d == "face") {
        Face(p, s, w, h);
    } else if (d == "creature") {
        Creature(p, s, w, h);
    } else if (d == "tab") {
        Tab(p, s, w, h);
    } else if (d == "badge") {
        Badge(p, s, w, h);
    } else if (d == "landscape") {
        Landscape(p, s, Pick(s, 0, {0.55f, 0.8f, 1}), Pick(s, 1, {0.95f, 0.95f, 0.85f}),
                  Pick(s, 2, {0.35f, 0.65f, 0.3f}));
    } else {  // roundRect
        // Zero is a valid radius and gives square corners; a negative one means not set.
        const float r = s.radius >= 0 ? s.radius : std::round(m * 0.18f);
        p.RoundRect(0, 0, w, h, r, Painter::Lighter(base, 0.2f), second);
        p.RoundRectOutline(0, 0, w, h, r, std::max(2.0f, std::round(m * 0.04f)),
                           Painter::Darker(base, 0.45f));
    }
    if (!s.label.empty()) {
        // A badge's word sits on its plate, above the ribbons.
        const Vec2 at = d == "badge" ? Vec2{c.x, h * 0.44f} : c;
        // Round plates go by the shorter side: 0.62 m fits within the badge's inner ring, 0.66 m
        // across.
        const float wide = d == "badge" || d == "tab" ? m * 0.62f : w * 0.86f;
        // The text starts at 0.42 of the height, at most 96 pixels: a height of 160 asks for 67,
        // one of 300 for 96. Label shrinks it from there if it is too wide.
        p.Label(s.label, at, wide, std::min(h * 0.42f, 96.0f), {1, 1, 1, 1});
    }
    return surf;
}

}  // namespace artgen
