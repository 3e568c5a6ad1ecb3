/*
 * Builds the JSON document of a placeholder skeleton: bounds, palette, bones, slots and
 * animations, in that order, because ordered_json keeps keys as they are inserted. Make picks
 * between a winged chest and a figure whose proportions come from a hash of the name. The parts
 * refer to each other by value: a slot names its bone and gives its colour as an index into the
 * palette, and an animation names the bones it moves. A renamed bone or a reordered palette
 * therefore has to be followed through the slots and tracks of the same shape.
 */
#include "tools/artgen/SkeletonMaker.h"

#include <cstdio>

#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

using J = nlohmann::ordered_json;

// Channels are clamped, scaled to 0..255 and rounded by adding 0.5 before the cast cuts the
// fraction; alpha is dropped. The default wood {0.55, 0.36, 0.2} gives 140, 92, 51, which is
// "#8C5C33".
std::string Hex(eng::Color c) {
    char buf[16];
    auto b = [](float v) { return static_cast<int>(eng::Clamp01(v) * 255 + 0.5f); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
    return buf;
}

// Rounds to 0.01 so the file reads well and every value is exactly what was written.
double R(double v) {
    // The cast cuts toward zero, so the half has to carry the sign of v: -1.236 becomes -123.6 -
    // 0.5 = -124.1, then -124 and -1.24. With +0.5 it would end as -1.23.
    return static_cast<double>(static_cast<long long>(v * 100 + (v < 0 ? -0.5 : 0.5))) / 100.0;
}

// One keyframe: prop becomes the name of the JSON field, so a key moves a single property. Times
// are rounded to 0.01 as well, so two keys closer than that could fall on the same time.
J Key(double t, const char* prop, double v) {
    return J{{"t", R(t)}, {prop, R(v)}};
}

// color is an index into doc["palette"], not a colour value. A radius of 0 is left out of the JSON
// altogether.
J Slot(const char* n, const char* bone, const char* shape, double x, double y, double w, double hh, int color,
       double radius = 0) {
    J s{{"name", n}, {"bone", bone}, {"shape", shape}, {"x", R(x)},
        {"y", R(y)}, {"w", R(w)},    {"h", R(hh)},     {"color", color}};
    if (radius > 0) s["radius"] = R(radius);
    return s;
}

// A winged chest: wood, metal band and lock, wings; it floats and flaps in every animation the game plays.
J Chest(const std::vector<eng::Color>& palette) {
    // Each colour falls back on its own: a palette with one entry sets the wood and keeps the
    // default wing and metal. Entries after the third are ignored.
    const eng::Color wood = palette.size() > 0 ? palette[0] : eng::Color{0.55f, 0.36f, 0.2f};
    const eng::Color wing = palette.size() > 1 ? palette[1] : eng::Color{1, 0.97f, 0.9f};
    const eng::Color metal = palette.size() > 2 ? palette[2] : eng::Color{1, 0.8f, 0.16f};
    const eng::Color lid = Painter::Lighter(wood, 0.18f);
    const double boxW = 120, boxH = 74, lidH = 40, wingW = 70, wingH = 46;
    J doc;
    // Left edge, bottom, width and height. With the sizes above: -60 - 70 = -130, 0, 120 + 140 =
    // 260 and 74 + 40 + 30 = 144, so the box is wide enough for both wings.
    doc["bounds"] = {R(-boxW * 0.5 - wingW), 0, R(boxW + wingW * 2), R(boxH + lidH + 30)};
    doc["palette"] = {Hex(wood), Hex(wing), Hex(metal), Hex(lid), Hex(Painter::Darker(wood, 0.4f))};
    // Parents are listed before their children, and positions are relative to the parent. The box
    // sits at 10 + 37 = 47, and the lid at 37 + 16 = 53 above it. Lid and wings hang from the box,
    // so they follow its motion.
    doc["bones"] = J::array({
        J{{"name", "root"}},
        J{{"name", "box"}, {"parent", "root"}, {"y", R(10 + boxH * 0.5)}},
        J{{"name", "lid"}, {"parent", "box"}, {"y", R(boxH * 0.5 + lidH * 0.4)}},
        J{{"name", "wingL"}, {"parent", "box"}, {"x", R(-boxW * 0.5)}, {"y", R(boxH * 0.25)}},
        J{{"name", "wingR"}, {"parent", "box"}, {"x", R(boxW * 0.5)}, {"y", R(boxH * 0.25)}},
    });
    // Palette indices here: 0 wood, 1 wing, 2 metal, 3 lid, 4 dark wood. The optional last number
    // is the corner radius, so "2, 4" on the band means metal with radius 4.
    doc["slots"] = J::array({
        Slot("wingL", "wingL", "ellipse", -wingW * 0.45, wingH * 0.2, wingW, wingH, 1),
        Slot("wingR", "wingR", "ellipse", wingW * 0.45, wingH * 0.2, wingW, wingH, 1),
        Slot("box", "box", "roundRect", 0, 0, boxW, boxH, 0, 10),
        Slot("edge", "box", "roundRect", 0, -boxH * 0.38, boxW, boxH * 0.14, 4, 4),
        Slot("lid", "lid", "roundRect", 0, 0, boxW * 1.06, lidH, 3, 16),
        Slot("band", "box", "roundRect", 0, lidH * 0.2, boxW * 0.16, boxH + lidH * 0.8, 2, 4),
        Slot("lock", "box", "ellipse", 0, boxH * 0.28, boxW * 0.2, boxW * 0.2, 2),
    });
    // One beat of both wings as a map of bone tracks, to which the callers add root or lid tracks.
    // The angles are mirrored, -28 on the left and 28 on the right, so the wings move
    // symmetrically.
    auto flap = [](double period) {
        return J{{"wingL", J::array({Key(0, "rot", 0), Key(period / 2, "rot", -28), Key(period, "rot", 0)})},
                 {"wingR", J::array({Key(0, "rot", 0), Key(period / 2, "rot", 28), Key(period, "rot", 0)})}};
    };
    // The six animation names are the same as those Make writes for the figure, so both shapes can
    // be played by the same names.
    J anims;
    J huxi = flap(0.8);
    huxi["root"] = J::array({Key(0, "y", 0), Key(0.8, "y", 8), Key(1.6, "y", 0)});
    // Assigning to an existing key replaces the track. Two beats of 0.8 fill the whole 1.6 of this
    // animation, in step with the slow rise and fall of the root.
    huxi["wingL"] = J::array({Key(0, "rot", 0), Key(0.4, "rot", -28), Key(0.8, "rot", 0),
                              Key(1.2, "rot", -28), Key(1.6, "rot", 0)});
    huxi["wingR"] = J::array(
        {Key(0, "rot", 0), Key(0.4, "rot", 28), Key(0.8, "rot", 0), Key(1.2, "rot", 28), Key(1.6, "rot", 0)});
    anims["huxi"] = {{"duration", 1.6}, {"bones", huxi}};
    J walk = flap(0.4);
    walk["root"] =
        J::array({Key(0, "y", 0), Key(0.2, "y", 6), Key(0.4, "y", 0), Key(0.6, "y", 6), Key(0.8, "y", 0)});
    anims["walk"] = {{"duration", 0.8}, {"bones", walk}};
    J work = flap(0.3);
    work["lid"] = J::array({Key(0, "rot", 0), Key(0.3, "rot", -12), Key(0.6, "rot", 0)});
    anims["do"] = {{"duration", 0.6}, {"bones", work}};
    // The root drops from 160 to 0 in 0.3, and only then does the box squash to 0.85 and recover.
    // The first "sy" key stands at 0.3 so that the squash starts at touchdown.
    anims["down"] = {{"duration", 0.5},
                     {"bones",
                      {{"root", J::array({Key(0, "y", 160), Key(0.3, "y", 0), Key(0.5, "y", 0)})},
                       {"box", J::array({Key(0.3, "sy", 1), Key(0.38, "sy", 0.85), Key(0.5, "sy", 1)})}}}};
    J win = flap(0.5);
    win["root"] = J::array(
        {Key(0, "y", 0), Key(0.25, "y", 40), Key(0.5, "y", 0), Key(0.75, "y", 30), Key(1.0, "y", 0)});
    win["lid"] =
        J::array({Key(0, "rot", 0), Key(0.25, "rot", -20), Key(0.75, "rot", -20), Key(1.0, "rot", 0)});
    anims["win"] = {{"duration", 1.0}, {"bones", win}};
    // Pops from 0.2 past full size to 1.15, settles at 1 by 0.5 and holds until 1.2. Width is
    // keyed on the root and height on the box; lid and wings get both, as they hang from the box.
    anims["animation"] = {
        {"duration", 1.2},
        {"bones",
         {{"root", J::array({Key(0, "sx", 0.2), Key(0.3, "sx", 1.15), Key(0.5, "sx", 1), Key(1.2, "sx", 1)})},
          {"box",
           J::array({Key(0, "sy", 0.2), Key(0.3, "sy", 1.15), Key(0.5, "sy", 1), Key(1.2, "sy", 1)})}}}};
    doc["animations"] = anims;
    return doc;
}

}  // namespace

// Any shape other than "chest", an unknown one included, gives the figure. The chest does not use
// the name.
J SkeletonMaker::Make(const std::string& name, const std::vector<eng::Color>& palette,
                      const std::string& shape) {
    if (shape == "chest") return Chest(palette);
    const uint32_t h = Painter::Hash(name);
    const float tall = 0.85f + (h % 36) / 100.0f;         // 0.85 .. 1.2
    // The shift drops the low byte so that width does not simply follow height. A hash of 1000
    // gives 1000 % 36 = 28, so tall is 1.13, and 1000 >> 8 = 3, so wide is 0.88.
    const float wide = 0.85f + ((h >> 8) % 36) / 100.0f;  // 0.85 .. 1.2
    const eng::Color cloth = palette.size() > 0 ? palette[0] : Painter::ColorFor(name, 0.6f, 0.85f);
    const eng::Color skin = palette.size() > 1 ? palette[1] : eng::Color{1, 0.86f, 0.72f};
    // The suffix gives the hat a key of its own, so its colour is not derived from the same text
    // as the cloth.
    const eng::Color hat = palette.size() > 2 ? palette[2] : Painter::ColorFor(name + "#hat", 0.7f, 0.75f);
    const eng::Color legs = Painter::Darker(cloth, 0.35f);
    const eng::Color eye{0.15f, 0.12f, 0.12f};

    // Rounded here once, so everything below is built from the rounded sizes and legH can be
    // written to the bones as it is. With tall 1.13 and wide 0.88: body 101.7 by 61.6, legs 56.5,
    // head 56.32, and a height of 244.52 below.
    const double bodyH = R(90 * tall), bodyW = R(70 * wide), legH = R(50 * tall), head = R(64 * wide);
    J doc;
    const double height = legH + bodyH + head + 30;
    doc["bounds"] = {R(-bodyW * 0.9), 0, R(bodyW * 1.8), R(height)};
    doc["palette"] = {Hex(cloth), Hex(skin), Hex(hat), Hex(legs), Hex(eye)};
    doc["bones"] = J::array({
        J{{"name", "root"}},
        J{{"name", "body"}, {"parent", "root"}, {"y", R(legH + bodyH * 0.5)}},
        J{{"name", "head"}, {"parent", "body"}, {"y", R(bodyH * 0.5 + head * 0.45)}},
        J{{"name", "armL"}, {"parent", "body"}, {"x", R(-bodyW * 0.55)}, {"y", R(bodyH * 0.3)}},
        J{{"name", "armR"}, {"parent", "body"}, {"x", R(bodyW * 0.55)}, {"y", R(bodyH * 0.3)}},
        J{{"name", "legL"}, {"parent", "root"}, {"x", R(-bodyW * 0.22)}, {"y", legH}},
        J{{"name", "legR"}, {"parent", "root"}, {"x", R(bodyW * 0.22)}, {"y", legH}},
    });
    // Writes the same fields as Slot above; a change to the slot format has to be made in both.
    auto slot = [](const char* n, const char* bone, const char* shape, double x, double y, double w,
                   double hh, int color, double radius = 0) {
        J s{{"name", n}, {"bone", bone}, {"shape", shape}, {"x", R(x)},
            {"y", R(y)}, {"w", R(w)},    {"h", R(hh)},     {"color", color}};
        if (radius > 0) s["radius"] = R(radius);
        return s;
    };
    // Palette indices here: 0 cloth, 1 skin, 2 hat, 3 legs, 4 eyes. Leg slots are shifted down by
    // half their length from a bone at the hip, so a turning leg swings from its top end.
    doc["slots"] = J::array({
        slot("legL", "legL", "roundRect", 0, -legH * 0.5, bodyW * 0.3, legH, 3, 6),
        slot("legR", "legR", "roundRect", 0, -legH * 0.5, bodyW * 0.3, legH, 3, 6),
        slot("armL", "armL", "roundRect", 0, -bodyH * 0.3, bodyW * 0.22, bodyH * 0.65, 0, 6),
        slot("body", "body", "roundRect", 0, 0, bodyW, bodyH, 0, bodyW * 0.25),
        slot("armR", "armR", "roundRect", 0, -bodyH * 0.3, bodyW * 0.22, bodyH * 0.65, 0, 6),
        slot("head", "head", "ellipse", 0, 0, head, head, 1),
        slot("eyeL", "head", "ellipse", -head * 0.18, head * 0.05, head * 0.12, head * 0.16, 4),
        slot("eyeR", "head", "ellipse", head * 0.18, head * 0.05, head * 0.12, head * 0.16, 4),
        slot("hat", "head", "triangle", 0, head * 0.55, head * 0.9, head * 0.5, 2),
    });
    J anims;
    anims["huxi"] = {{"duration", 1.6},
                     {"bones",
                      {{"body", J::array({Key(0, "sy", 1), Key(0.8, "sy", 1.04), Key(1.6, "sy", 1)})},
                       {"head", J::array({Key(0, "y", 0), Key(0.8, "y", 3), Key(1.6, "y", 0)})}}}};
    // Left and right limbs run in opposite phase, and each arm goes against the leg of its side.
    // The body rises at 0.2 and 0.6, once per step. First and last keys are equal, so the loop
    // closes without a jump.
    anims["walk"] = {{"duration", 0.8},
                     {"bones",
                      {{"legL", J::array({Key(0, "rot", 25), Key(0.4, "rot", -25), Key(0.8, "rot", 25)})},
                       {"legR", J::array({Key(0, "rot", -25), Key(0.4, "rot", 25), Key(0.8, "rot", -25)})},
                       {"armL", J::array({Key(0, "rot", -20), Key(0.4, "rot", 20), Key(0.8, "rot", -20)})},
                       {"armR", J::array({Key(0, "rot", 20), Key(0.4, "rot", -20), Key(0.8, "rot", 20)})},
                       {"body", J::array({Key(0, "y", 0), Key(0.2, "y", 4), Key(0.4, "y", 0),
                                          Key(0.6, "y", 4), Key(0.8, "y", 0)})}}}};
    anims["do"] = {
        {"duration", 0.6},
        {"bones",
         {{"armR",
           J::array({Key(0, "rot", 0), Key(0.25, "rot", 120), Key(0.45, "rot", -30), Key(0.6, "rot", 0)})},
          {"body",
           J::array({Key(0, "rot", 0), Key(0.25, "rot", -6), Key(0.45, "rot", 4), Key(0.6, "rot", 0)})}}}};
    // The squash is on the body, which carries head and arms; the legs hang from the root and keep
    // their length.
    anims["down"] = {{"duration", 0.5},
                     {"bones",
                      {{"root", J::array({Key(0, "y", 160), Key(0.3, "y", 0), Key(0.5, "y", 0)})},
                       {"body", J::array({Key(0.3, "sy", 1), Key(0.38, "sy", 0.85), Key(0.5, "sy", 1)})}}}};
    anims["win"] = {
        {"duration", 1.0},
        {"bones",
         {{"root", J::array({Key(0, "y", 0), Key(0.25, "y", 40), Key(0.5, "y", 0), Key(0.75, "y", 30),
                             Key(1.0, "y", 0)})},
          {"armL",
           J::array({Key(0, "rot", 0), Key(0.2, "rot", -150), Key(0.8, "rot", -150), Key(1.0, "rot", 0)})},
          {"armR",
           J::array({Key(0, "rot", 0), Key(0.2, "rot", 150), Key(0.8, "rot", 150), Key(1.0, "rot", 0)})}}}};
    anims["animation"] = {
        {"duration", 1.2},
        {"bones",
         {{"root", J::array({Key(0, "sx", 0.2), Key(0.3, "sx", 1.15), Key(0.5, "sx", 1), Key(1.2, "sx", 1)})},
          {"body",
           J::array({Key(0, "sy", 0.2), Key(0.3, "sy", 1.15), Key(0.5, "sy", 1), Key(1.2, "sy", 1)})}}}};
    doc["animations"] = anims;
    return doc;
}

}  // namespace artgen
