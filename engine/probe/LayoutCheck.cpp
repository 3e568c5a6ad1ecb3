/*
 * Checks a drawn interface for texts that overflow, are covered, lack contrast or leave the
 * screen, for buttons off the screen and for scroll content drawn outside its view. Collect
 * flattens the node trees into a list of items in drawing order, so a later index means drawn on
 * top. Checker works out from that list which items are still in front, then its rules append
 * findings to one shared vector. Text is measured when Options gives metrics, and contrast is
 * judged when it gives a backdrop. Projection goes through Camera::main(), which must be set
 * before a run.
 */
#include "engine/probe/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/SkeletonFigure.h"
#include "engine/base/Utf.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace eng {

// Rectangles that do not meet give one with crossed edges: x 0..10 with 20..30 yields x0 = 20 and
// x1 = 10. Callers test empty() before using the result.
ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// An empty operand is passed over rather than merged, so its coordinates cannot stretch the result
// and a sum can start from a default rectangle, as in Spill().
ScreenRect ScreenRect::Union(const ScreenRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

std::string ScreenRect::Describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%ld,%ld .. %ld,%ld]", std::lround(x0), std::lround(y0), std::lround(x1),
                  std::lround(y1));
    return buf;
}

// RuleFromName compares with these strings, so changing one also changes what an allow-list line
// must spell.
const char* LayoutFinding::RuleName(Rule rule) {
    switch (rule) {
        case Rule::Fit:
            return "fit";
        case Rule::Cover:
            return "cover";
        case Rule::Offscreen:
            return "offscreen";
        case Rule::Spill:
            return "spill";
        case Rule::Contrast:
            return "contrast";
    }
    return "?";
}

// The match is exact, case included, and out is left untouched on failure. A new rule has to be
// added to this list as well as to RuleName, or its name is not recognised.
bool LayoutFinding::RuleFromName(std::string_view name, Rule& out) {
    for (Rule r : {Rule::Fit, Rule::Cover, Rule::Offscreen, Rule::Spill, Rule::Contrast})
        if (name == RuleName(r)) {
            out = r;
            return true;
        }
    return false;
}

std::string LayoutFinding::Describe() const {
    std::string s = std::string(RuleName(rule)) + ": " + path + " " + rect.Describe();
    if (!other.empty()) {
        const char* link = rule == Rule::Cover ? " under " : rule == Rule::Spill ? " outside " : " past ";
        s += link + other + " " + otherRect.Describe();
    }
    if (!detail.empty()) s += ": " + detail;
    return s;
}

namespace {

enum class Kind { Image, Text, Figure };

// One drawn component, so a node with several graphics gives several items. The rectangles are in
// screen pixels.
struct Item {
    Node* node = nullptr;
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    float alpha = 1;    // drawn alpha: colour x canvas groups
    ScreenRect rect;    // what it draws (a text: its lines) on screen
    ScreenRect shown;   // rect within the masks above it
    ScreenRect hollow;  // a sliced frame's middle, which may be open (empty: none)
    bool clipped = false;
    // texts
    TextMetrics::Block block;
    // The font size in pixels at which block was measured; 0 while nothing was measured.
    int pixelSize = 0;
    // The node's size in the same pixels as block, that is local units times the rounded raster
    // scale, so it can differ slightly from the projected rectangle.
    float rectWidthPx = 0, rectHeightPx = 0;
    // Stays false without metrics or when the scale or font size comes to nothing; Fit() then
    // skips the text.
    bool measured = false;
};

// Projects all four corners and returns the upright box around them, since two corners would not
// bound a rotated node. The start values are inside out so that the first corner replaces them.
ScreenRect ToScreen(const Node& n, Vec2 lo, Vec2 hi) {
    const Affine m = n.LocalToWorld();
    const Camera* cam = Camera::main();
    ScreenRect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (Vec2 p : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
        const Vec3 s = cam->WorldToScreenPoint(m.Apply({p.x, p.y, 0}));
        r.x0 = std::min(r.x0, s.x);
        r.y0 = std::min(r.y0, s.y);
        r.x1 = std::max(r.x1, s.x);
        r.y1 = std::max(r.y1, s.y);
    }
    return r;
}

// The pivot lies at the local origin: a 100 x 40 node with pivot (0.5, 0.5) spans (-50, -20) to
// (50, 20).
void LocalRect(const Node& n, Vec2& lo, Vec2& hi) {
    const Vec2 size = n.RectSize();
    lo = {-n.pivot.x * size.x, -n.pivot.y * size.y};
    hi = lo + size;
}

ScreenRect NodeRect(const Node& n) {
    Vec2 lo, hi;
    LocalRect(n, lo, hi);
    return ToScreen(n, lo, hi);
}

// The masks above a node as a screen rectangle; false when none clips it.
bool ClipRect(const Node& n, ScreenRect& out) {
    RectMask::WorldRect w;
    if (!RectMask::ClipFor(&n, w)) return false;
    const Camera* cam = Camera::main();
    const Vec3 a = cam->WorldToScreenPoint({w.xMin, w.yMin, 0}),
               b = cam->WorldToScreenPoint({w.xMax, w.yMax, 0});
    out = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // The min and max above would turn a mask with crossed edges into a real-looking area, so an
    // empty mask is replaced by a zero rectangle.
    if (w.empty()) out = {0, 0, 0, 0};
    return true;
}

// Pixels per local unit of a node on screen, as the text drawing rounds it (quarter steps of a doubling).
float RasterScale(const Node& n) {
    const Affine m = n.LocalToWorld();
    const float k = Camera::main()->WorldPerPixel();
    const float s = k > 0 ? std::hypot(m.c, m.d) / k : 0;
    // Written as a negated test so that NaN is caught too. MeasureText takes 0 as not measurable.
    if (!(s > 0) || !std::isfinite(s)) return 0;
    // A scale of 1.1 has a log2 of about 0.14, times 4 is 0.55, which rounds to 1, so the result
    // is 2^0.25, about 1.19.
    return std::exp2(std::round(std::log2(s) * 4) / 4);
}

void MeasureText(Item& it, const Text& t, TextMetrics* metrics) {
    const Node& n = *it.node;
    Vec2 lo, hi;
    LocalRect(n, lo, hi);
    // The node's whole rectangle is the fallback: a text that cannot be measured, or has no lines,
    // still takes part in the rules that need just a place on screen.
    it.rect = ToScreen(n, lo, hi);
    if (!metrics) return;
    const float q = RasterScale(n);
    if (q <= 0) return;
    it.pixelSize = static_cast<int>(std::lround(t.fontSize * q));
    if (it.pixelSize < 1) return;
    std::vector<std::string> runs;
    // Rich text is split into its runs so that the markup is not measured as letters.
    if (t.richText)
        for (auto& r : Text::ParseRichText(t.text, t.color)) runs.push_back(r.text);
    else
        runs.push_back(t.text);
    it.rectWidthPx = (hi.x - lo.x) * q;
    it.rectHeightPx = (hi.y - lo.y) * q;
    // The width handed over is half a pixel more than the rectangle's, while Fit() compares the
    // lines with rectWidthPx itself plus its tolerance.
    it.block = metrics->Measure(runs, it.pixelSize, it.rectWidthPx + 0.5f);
    it.measured = true;
    if (it.block.lines.empty()) return;
    // The lines' box, placed as the drawing places them.
    const float unit = 1.0f / q;
    // From here sizes are turned back from pixels to local units, because ToScreen expects those.
    // A negative line spacing counts as 0.
    const float skip = it.block.lineSkip * std::max(0.0f, t.lineSpacing) * unit;
    // The last line counts with its font height, the others with the skip: three lines with a skip
    // of 20 and a font height of 24 take 64.
    const float total = skip * (it.block.lines.size() - 1) + it.block.fontHeight * unit;
    // The alignment is read as row * 3 + column, rows from top to bottom and columns from left to
    // right, so 5 is middle right. The order of the enum's values must keep to this.
    const int a = static_cast<int>(t.alignment);
    const int row = a / 3, col = a % 3;
    // The upper edge of the block, with y pointing up. A block 64 high centred in -50..50 starts
    // at 32.
    const float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + total) * 0.5f : lo.y + total;
    float x0 = 1e30f, x1 = -1e30f;
    for (const auto& line : it.block.lines) {
        const float w = line.width * unit;
        const float x = col == 0 ? lo.x : col == 1 ? (lo.x + hi.x - w) * 0.5f : hi.x - w;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + w);
    }
    // Lines without width still get a sliver, so the box does not collapse to nothing.
    if (x1 <= x0) x1 = x0 + 1e-3f;
    // The font's line height carries leading above and below the glyphs: the box the glyphs take is the lines'
    // box less that leading.
    const float leading = std::max(0.0f, (it.block.fontHeight - it.pixelSize) * 0.5f * unit);
    // The box may reach past the node's own rectangle, which is how overflowing text shows up in
    // the screen and spill rules.
    it.rect = ToScreen(n, {x0, top - total + leading}, {x1, top - leading});
}

// The part of an image's rectangle it draws: a filled image only its share from its origin (all of it for a
// radial fill with anything to show). False when it draws nothing.
bool FilledRect(const Node& n, const Image& img, ScreenRect& out) {
    Vec2 lo, hi;
    LocalRect(n, lo, hi);
    // A fill of 0.25 on a 200 wide image keeps 50 units: the right-hand ones for origin Right,
    // otherwise the left-hand ones. Methods other than horizontal and vertical keep the full
    // rectangle.
    if (img.type == Image::Type::Filled) {
        const float f = img.FillAmountClamped();
        if (f <= 0) return false;
        if (img.fillMethod == Image::FillMethod::Horizontal) {
            const float w = (hi.x - lo.x) * f;
            if (img.fillOrigin == Image::Right)
                lo.x = hi.x - w;
            else
                hi.x = lo.x + w;
        } else if (img.fillMethod == Image::FillMethod::Vertical) {
            const float h = (hi.y - lo.y) * f;
            if (img.fillOrigin == Image::Top)
                lo.y = hi.y - h;
            else
                hi.y = lo.y + h;
        }
    }
    out = ToScreen(n, lo, hi);
    return true;
}

ScreenRect FigureRect(const Node& n, const SkeletonFigure& f) {
    const SkeletonData::Bounds b = f.GetBounds();
    return ToScreen(n, {b.x, b.y}, {b.x + b.w, b.y + b.h});
}

// The drawing's walk: canvases by sorting order, pre-order inside, inactive and scale-0 subtrees left out.
void Collect(const std::vector<Node*>& roots, TextMetrics* metrics, std::vector<Item>& out,
             std::vector<Node*>& buttons) {
    // The items and buttons of one canvas that sorts on its own. index is the order of discovery
    // and decides between canvases of equal sorting order.
    struct Batch {
        int order, index;
        std::vector<Item> items;
        std::vector<Node*> buttons;
    };
    std::vector<Batch> batches;
    // batch is the canvas being collected into, -1 while none has been met, in which case nothing
    // is collected. It is passed by value, so siblings after a nested canvas go on in the outer
    // one, and as an index because push_back may move the batches.
    auto walk = [&](auto& self, Node& n, int batch) -> void {
        // activeSelf() is enough here: the ancestors below the root were tested on the way down,
        // and the root is tested with activeInHierarchy() before the walk.
        if (!n.IsAlive() || !n.activeSelf()) return;
        if (n.localScale.x == 0 || n.localScale.y == 0) return;
        // The outermost enabled canvas opens a batch in any case; a nested one does so when it is
        // its own sorting canvas, otherwise its content stays in the batch above.
        if (auto* c = n.GetComponent<Canvas>(); c && c->enabled() && (batch < 0 || c->sortingCanvas() == c)) {
            batches.push_back({c->sortingOrder, static_cast<int>(batches.size()), {}, {}});
            batch = static_cast<int>(batches.size()) - 1;
        }
        if (batch >= 0) {
            const float group = CanvasGroup::AlphaAt(&n);
            if (group > 0)
                if (auto* b = n.GetComponent<Button>(); b && b->enabled())
                    batches[batch].buttons.push_back(&n);
            for (auto& comp : n.components()) {
                if (!comp->IsAlive() || !comp->enabled()) continue;
                Component* c = comp.get();
                // The kind bits decide the type, and the static_casts below rest on them. A
                // component with none of the three kinds is passed over.
                const uint32_t k = c->kinds();
                Item it;
                it.node = &n;
                if (k & Image::kKind) {
                    auto* img = static_cast<Image*>(c);
                    it.kind = Kind::Image;
                    it.graphic = img;
                    it.alpha = group * img->color.a;
                    if (!FilledRect(n, *img, it.rect)) continue;
                    if (img->type == Image::Type::Sliced && img->sprite) {
                        Vec2 lo, hi;
                        LocalRect(n, lo, hi);
                        const auto& b = img->sprite->border;  // left, bottom, right, top
                        // The middle exists when the borders leave room on both axes: borders of
                        // 10 on a 100 x 60 frame leave 80 x 40. Otherwise hollow stays empty and
                        // the frame counts as solid.
                        if (lo.x + b[0] < hi.x - b[2] && lo.y + b[1] < hi.y - b[3])
                            it.hollow = ToScreen(n, {lo.x + b[0], lo.y + b[1]}, {hi.x - b[2], hi.y - b[3]});
                    }
                } else if (k & Text::kKind) {
                    auto* t = static_cast<Text*>(c);
                    if (t->text.empty()) continue;
                    it.kind = Kind::Text;
                    it.graphic = t;
                    it.alpha = group * t->color.a;
                    MeasureText(it, *t, metrics);
                } else if (k & SkeletonFigure::kKind) {
                    auto* f = static_cast<SkeletonFigure*>(c);
                    if (!f->IsValid()) continue;
                    it.kind = Kind::Figure;
                    it.alpha = group * f->color.a;
                    it.rect = FigureRect(n, *f);
                } else {
                    continue;
                }
                // A group faded to nothing drops the item, but one whose own colour has alpha 0 is
                // kept: the rules filter by alpha themselves, and Behind() uses its place in the
                // order.
                if (group <= 0) continue;
                ScreenRect clip;
                it.clipped = ClipRect(n, clip);
                it.shown = it.clipped ? it.rect.Intersect(clip) : it.rect;
                if (it.clipped && it.shown.empty()) continue;
                batches[batch].items.push_back(std::move(it));
            }
        }
        for (int i = 0; i < n.childCount(); ++i) self(self, *n.child(i), batch);
    };
    for (Node* r : roots)
        if (r && r->activeInHierarchy()) walk(walk, *r, -1);
    // Lower sorting orders come first and so lie beneath. Flattening the batches afterwards makes
    // an item's index its depth, which the rules depend on.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (auto& b : batches) {
        for (auto& it : b.items) out.push_back(std::move(it));
        buttons.insert(buttons.end(), b.buttons.begin(), b.buttons.end());
    }
}

// Cuts by code points, so that a multi-byte character is not split, and turns line breaks into
// spaces to keep a finding on one line.
std::string Quote(const Text& t) {
    std::u32string cps = utf::Decode(t.DisplayText());
    for (char32_t& c : cps)
        if (c == U'\n') c = U' ';
    std::string s = utf::Encode(cps.size() > 24 ? cps.substr(0, 24) : cps);
    if (cps.size() > 24) s += "…";
    return "\"" + s + "\"";
}

// format must take exactly one floating-point argument.
std::string Fixed(float v, const char* format = "%.0f") {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The sRGB transfer curve, from a stored channel to linear light; luminance has to be summed from
// linear values.
float Linear(float c) {
    c = Clamp01(c);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so white gives 1 and black 0. Alpha is ignored, so callers mix
// translucent colours beforehand.
float Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// Clamping keeps each channel to two digits, so 0.5 prints as 80 (127.5 rounded to 128). Alpha is
// left out.
std::string Hex(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(std::lround(Clamp01(c.r) * 255)),
                  static_cast<int>(std::lround(Clamp01(c.g) * 255)),
                  static_cast<int>(std::lround(Clamp01(c.b) * 255)));
    return buf;
}

// Testing the kind first matters: a figure's item has no graphic to read a material from.
bool IsSpotlight(const Item& it) {
    if (it.kind != Kind::Image) return false;
    const MaterialPtr& m = it.graphic->material;
    return m && m->shader == "spotlight";
}

// A spotlight with a hole dims the screen around what it lights: what lies under it is still seen. The keys
// are the spotlight shader's parameters.
bool SpotlightHasHole(const Item& it) {
    // Call this after IsSpotlight() has returned true, since the material is used here without a
    // test.
    const MaterialPtr& m = it.graphic->material;
    const int type = static_cast<int>(std::lround(m->GetFloat("_MaskType", 0)));
    if (type == 2) return false;
    return type == 0 ? m->GetFloat("_Silder", 0) > 0
                     : m->GetFloat("_SliderX", 0) > 0 && m->GetFloat("_SliderY", 0) > 0;
}

// Holds references to the items, the options and the output, so all three must outlive it. The
// constructor settles which items count as in front; the rules do not change the items, so their
// order affects just the order of the findings.
class Checker {
  public:
    Checker(std::vector<Item>& items, const LayoutCheck::Options& o, std::vector<LayoutFinding>& out)
        : items_(items), o_(o), out_(out) {
        screen_ = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        // Everything before the last element that hides most of the screen is behind a window; under a
        // spotlight's dimming the screen is still seen, though not for reading its colours.
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& it = items_[i];
            // Text does not hide a screen. A dimming layer of alpha 0.2 or more does count, so
            // what it dims is no longer checked.
            if (it.kind == Kind::Text || it.alpha < 0.2f) continue;
            if (it.shown.Intersect(screen_).area() < 0.9f * screen_.area()) continue;
            // A spotlight without a hole goes to the other branch and hides what is beneath like
            // any window.
            if (IsSpotlight(it) && SpotlightHasHole(it))
                dimmedBefore_ = i;
            else
                firstChecked_ = i + 1;
        }
    }

    size_t firstChecked() const { return firstChecked_; }
    const ScreenRect& screen() const { return screen_; }

    void TextRules() {
        for (size_t i = firstChecked_; i < items_.size(); ++i) {
            Item& it = items_[i];
            if (it.kind != Kind::Text || it.alpha < 0.05f) continue;
            const Text& t = *static_cast<const Text*>(it.graphic);
            // Fit judges the whole text, while the other rules use the part the masks let through.
            Fit(it, t);
            Offscreen(it.node, it.shown, Quote(t));
            Cover(i, t);
            // The null test belongs here because Contrast() dereferences the backdrop without one.
            if (o_.backdrop && i >= dimmedBefore_) Contrast(i, t);
        }
    }

    void Offscreen(Node* n, const ScreenRect& r, const std::string& what) {
        const float tol = o_.tolerance;
        if (r.x0 >= -tol && r.y0 >= -tol && r.x1 <= screen_.x1 + tol && r.y1 <= screen_.y1 + tol) return;
        // The share is by area: a 100 px wide text with 25 px past the right edge has 0.75 inside
        // and reports 25%. A rectangle without area reports 100%.
        const float inside = r.area() > 0 ? r.Intersect(screen_).area() / r.area() : 0;
        Add(LayoutFinding::Rule::Offscreen, n, r, "screen", screen_,
            what + " " + Fixed((1 - inside) * 100) + "% off the screen");
    }

    void Buttons(const std::vector<Node*>& buttons) {
        for (Node* n : buttons) {
            if (Behind(n)) continue;
            // A button is seen through its own picture; an invisible tap area may reach anywhere.
            auto* img = n->GetComponent<Image>();
            if (!img || !img->enabled() || img->color.a * CanvasGroup::AlphaAt(n) < 0.05f) continue;
            // The button is judged by its node's rectangle within the masks, not by what its image
            // fills.
            ScreenRect r = NodeRect(*n), clip;
            if (ClipRect(*n, clip)) r = r.Intersect(clip);
            if (r.empty()) continue;
            Offscreen(n, r, "button");
        }
    }

    // Gives at most one finding for a scroll view, with the number of offending items and the box
    // around them, so a long list does not flood the result.
    void Spill(const std::vector<Node*>& roots) {
        std::vector<ScrollRect*> views;
        for (Node* r : roots)
            if (r && r->activeInHierarchy()) r->GetComponentsInChildren<ScrollRect>(views);
        for (ScrollRect* s : views) {
            if (!s->enabled() || RectUtilityHidden(*s->node())) continue;
            Node* content = s->content();
            Node* viewport = s->viewport();
            if (!content || !viewport) continue;
            // The viewport is itself cut by the masks above it, so content is held to the part of
            // it that can be seen.
            ScreenRect v = NodeRect(*viewport), clip;
            if (ClipRect(*viewport, clip)) v = v.Intersect(clip);
            const float tol = o_.tolerance;
            ScreenRect spilled;
            const Item* first = nullptr;
            int count = 0;
            for (size_t i = firstChecked_; i < items_.size(); ++i) {
                const Item& it = items_[i];
                // The content node's own graphic is left out; just what lies below it counts.
                if (it.alpha < 0.05f || it.node == content || !it.node->IsChildOf(content)) continue;
                // Using the masked rectangle means content properly cut at the viewport passes,
                // and what remains is content drawn past it.
                const ScreenRect& r = it.shown;
                if (r.x0 >= v.x0 - tol && r.y0 >= v.y0 - tol && r.x1 <= v.x1 + tol && r.y1 <= v.y1 + tol)
                    continue;
                spilled = spilled.Union(r);
                if (!first) first = &it;
                ++count;
            }
            if (!first) continue;
            LayoutFinding f;
            f.rule = LayoutFinding::Rule::Spill;
            f.path = viewport->Path();
            f.rect = v;
            f.other = "";
            f.detail = std::to_string(count) + " element(s) of its content drawn outside it, over " +
                       spilled.Describe() + ", first " + first->node->Path() + " " + first->shown.Describe();
            out_.push_back(std::move(f));
        }
    }

  private:
    std::vector<Item>& items_;
    const LayoutCheck::Options& o_;
    std::vector<LayoutFinding>& out_;
    ScreenRect screen_;
    // Index of the first item not behind a screen-hiding element; equal to the item count when the
    // last item is such an element.
    size_t firstChecked_ = 0;
    // Index of the last spotlight with a hole. Texts below it are dimmed, so their contrast is not
    // judged; 0 excludes none.
    size_t dimmedBefore_ = 0;

    // Applies the same tests as the walk in Collect, but up the parent chain, because the scroll
    // views are found without that walk.
    static bool RectUtilityHidden(const Node& n) {
        for (const Node* p = &n; p; p = p->parent())
            if (!p->activeSelf() || p->localScale.x == 0 || p->localScale.y == 0) return true;
        return false;
    }

    // True when the node draws before the last screen-hiding element (or draws nothing of its own).
    bool Behind(Node* n) const {
        // An item behind settles the answer even if the same node also has one in front. A node
        // with no drawn ancestor counts as in front and gets checked.
        for (size_t i = 0; i < firstChecked_; ++i)
            if (items_[i].node == n) return true;
        for (size_t i = firstChecked_; i < items_.size(); ++i)
            if (items_[i].node == n) return false;
        // No graphic of its own: behind when its nearest drawn ancestor is.
        for (Node* p = n->parent(); p; p = p->parent())
            for (size_t i = 0; i < items_.size(); ++i)
                if (items_[i].node == p) return i < firstChecked_;
        return false;
    }

    void Add(LayoutFinding::Rule rule, Node* n, const ScreenRect& r, std::string other, const ScreenRect& o,
             std::string detail) {
        LayoutFinding f;
        f.rule = rule;
        f.path = n->Path();
        f.rect = r;
        f.other = std::move(other);
        f.otherRect = o;
        f.detail = std::move(detail);
        out_.push_back(std::move(f));
    }

    // Reports at most one finding per text, testing width, then height, then a stranded last
    // character. The measured lines and the rectangle's size share one pixel scale, so they
    // compare directly.
    void Fit(const Item& it, const Text& t) {
        if (!it.measured || it.block.lines.empty()) return;
        const ScreenRect box = NodeRect(*it.node);
        const auto& lines = it.block.lines;
        const float tol = o_.tolerance;
        float widest = 0;
        for (const auto& l : lines) widest = std::max(widest, l.width);
        const size_t n = lines.size();
        const std::string what = Quote(t) + " at " + std::to_string(it.pixelSize) + " px";
        if (widest > it.rectWidthPx + tol) {
            Add(LayoutFinding::Rule::Fit, it.node, it.rect, "its rectangle", box,
                what + " is " + Fixed(widest) + " px wide in a " + Fixed(it.rectWidthPx) +
                    " px wide rectangle");
            return;
        }
        // The lines' height counted to the last line's em square: the font's line height carries spacing a
        // tight rectangle may leave out.
        const float skip = it.block.lineSkip * std::max(0.0f, t.lineSpacing);
        // Three lines with a skip of 20 at 16 px need 56 px. In a rectangle 40 px high, with a
        // tolerance of 1, (40 - 16 + 1) / 20 is cut to 1, so the message says there is room for 2.
        const float needed = skip * (n - 1) + it.pixelSize;
        if (needed > it.rectHeightPx + tol) {
            const int fits =
                skip > 0 ? 1 + static_cast<int>((it.rectHeightPx - it.pixelSize + tol) / skip) : 1;
            Add(LayoutFinding::Rule::Fit, it.node, it.rect, "its rectangle", box,
                what + " takes " + std::to_string(n) + " line(s), " + Fixed(needed) + " px, in a " +
                    Fixed(it.rectHeightPx) + " px high rectangle (room for " +
                    std::to_string(std::max(fits, 0)) + ")");
            return;
        }
        // Counted in code points, because a single character may take several bytes.
        if (n > 1 && utf::CodePointCount(lines.back().text) == 1)
            Add(LayoutFinding::Rule::Fit, it.node, it.rect, "its rectangle", box,
                what + " wraps with its last character alone on line " + std::to_string(n));
    }

    // Collects the later items that can hide the text, then samples a grid of points over it.
    // Adding up the overlaps instead would count an area twice where two covers overlap.
    void Cover(size_t index, const Text& t) {
        const Item& it = items_[index];
        const ScreenRect& r = it.shown;
        if (r.empty()) return;
        std::vector<const Item*> covers;
        for (size_t j = index + 1; j < items_.size(); ++j) {
            const Item& c = items_[j];
            if (c.node == it.node || c.alpha < 0.3f || IsSpotlight(c)) continue;
            const ScreenRect over = c.shown.Intersect(r);
            if (over.empty()) continue;
            // A translucent layer over the whole text tints it; it does not hide it. A window many times its
            // size drawn over it is a panel opened in front: the text is behind that panel, not cut by a part.
            const bool whole = over.area() >= r.area() * 0.999f;
            if (c.kind == Kind::Image && c.alpha < 0.6f && whole) continue;
            // A 100 x 20 text has 2000 square pixels, so an image showing 100000 or more, such as
            // 400 x 250, is taken for a panel in front.
            if (c.kind == Kind::Image && c.shown.area() >= 50 * r.area()) continue;
            // A frame drawn over a text does not hide what lies in its open middle.
            if (!c.hollow.empty() && c.hollow.Intersect(r).area() >= r.area() * 0.999f) continue;
            covers.push_back(&c);
        }
        if (covers.empty()) return;
        // About one sample every 3 px within fixed bounds: a 120 x 18 text gets 40 x 6 points. The
        // lower bound keeps the share meaningful for tiny texts, the upper one bounds the work.
        const int nx = std::clamp(static_cast<int>(r.width() / 3), 4, 64);
        const int ny = std::clamp(static_cast<int>(r.height() / 3), 4, 24);
        std::vector<int> hits(covers.size(), 0);
        int covered = 0;
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                const float px = r.x0 + (x + 0.5f) * r.width() / nx, py = r.y0 + (y + 0.5f) * r.height() / ny;
                bool any = false;
                for (size_t k = 0; k < covers.size(); ++k) {
                    const ScreenRect& c = covers[k]->shown;
                    const ScreenRect& h = covers[k]->hollow;
                    // A point in a frame's open middle is not covered by it. The middle's own
                    // edges count as frame.
                    if (px >= c.x0 && px <= c.x1 && py >= c.y0 && py <= c.y1 &&
                        !(px > h.x0 && px < h.x1 && py > h.y0 && py < h.y1)) {
                        ++hits[k];
                        any = true;
                    }
                }
                // A point counts once however many covers lie on it, while hits keeps a count for
                // each cover.
                covered += any;
            }
        const float share = static_cast<float>(covered) / (nx * ny);
        if (share <= o_.coverLimit) return;
        // The finding names the cover with the most hits, the lowest drawn on a tie, but the
        // percentage is that of all covers together.
        const size_t top = std::max_element(hits.begin(), hits.end()) - hits.begin();
        Add(LayoutFinding::Rule::Cover, it.node, r, covers[top]->node->Path(), covers[top]->shown,
            Quote(t) + " " + Fixed(share * 100) + "% covered");
    }

    // True when an image or figure drawn before the text lies under most of it (a text over nothing has no
    // colours of its own behind it: a part shown alone on the frame's clear).
    bool OverDrawn(size_t index) const {
        const ScreenRect& r = items_[index].shown;
        for (size_t j = 0; j < index; ++j) {
            const Item& c = items_[j];
            if (c.kind == Kind::Text || c.alpha < 0.05f || IsSpotlight(c)) continue;
            // A single item must reach half of the text's area; smaller ones are not added up. The
            // search starts at 0, so a background before firstChecked_ counts.
            if (c.shown.Intersect(r).area() >= 0.5f * r.area()) return true;
        }
        return false;
    }

    // True when an image drawn after the text lies over all of it: a window in front or a dimming layer,
    // whose pixels are no backdrop of the text's own.
    bool UnderLayer(size_t index) const {
        const ScreenRect& r = items_[index].shown;
        for (size_t j = index + 1; j < items_.size(); ++j) {
            const Item& c = items_[j];
            if (c.kind != Kind::Image || c.alpha < 0.2f || IsSpotlight(c)) continue;
            // A frame whose open middle holds the text is no layer over it, since the backdrop
            // shows through there.
            if (c.shown.Intersect(r).area() >= r.area() * 0.999f &&
                !(c.hollow.Intersect(r).area() >= r.area() * 0.999f))
                return true;
        }
        return false;
    }

    // Mixes each of the text's colours over sampled backdrop pixels and reports the colour that
    // reads worst. The pixels are taken as what lies beneath the glyphs, and the backdrop must
    // share the screen's origin and scale, since screen coordinates index it directly.
    void Contrast(size_t index, const Text& t) {
        if (!OverDrawn(index) || UnderLayer(index)) return;
        const Item& it = items_[index];
        const Backdrop& b = *o_.backdrop;
        const ScreenRect r =
            it.shown.Intersect({0, 0, static_cast<float>(b.width()), static_cast<float>(b.height())});
        if (r.width() < 1 || r.height() < 1) return;
        std::vector<Color> bg;
        // One sample every 2 px, at most 80 x 30: a 50 x 16 text gives 25 x 8 = 200. At least one
        // is taken, so the median below has something to pick from.
        const int nx = std::clamp(static_cast<int>(r.width() / 2), 1, 80);
        const int ny = std::clamp(static_cast<int>(r.height() / 2), 1, 30);
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                const int px =
                    std::clamp(static_cast<int>(r.x0 + (x + 0.5f) * r.width() / nx), 0, b.width() - 1);
                const int py =
                    std::clamp(static_cast<int>(r.y0 + (y + 0.5f) * r.height() / ny), 0, b.height() - 1);
                bg.push_back(b.Pixel(px, py));
            }
        std::vector<Color> inks;
        if (t.richText)
            for (auto& run : Text::ParseRichText(t.text, t.color)) {
                // A run of blanks leaves no ink, so its colour must not be judged.
                if (run.text.find_first_not_of(" \n") == std::string::npos) continue;
                Color c = run.color;
                // A run with a colour of its own takes on the text's alpha here; one that still
                // has the text's colour already carries it.
                if (!(c == t.color)) c.a *= t.color.a;
                inks.push_back(c);
            }
        else
            inks.push_back(t.color);
        // The item's alpha is the group's times the colour's, so dividing gives the group's back:
        // 0.4 / 0.8 = 0.5. The ink's own alpha is then applied per run without counting twice.
        const float group = it.alpha / std::max(t.color.a, 1e-6f);
        const bool gray = t.materialForRendering() && t.materialForRendering()->shader == "gray";
        // A dark (or light) shadow under the glyphs edges them: the text then reads against it as well.
        const Shadow* shadow = it.node->GetComponent<Shadow>();
        float shadowAlpha = 0;
        // A shadow offset by less than one unit is ignored, as it hardly shows past the glyphs.
        if (shadow && shadow->enabled() && shadow->effectDistance.Length() >= 1)
            shadowAlpha = shadow->effectColor.a * (shadow->useGraphicAlpha ? t.color.a : 1) * group;
        float worst = 1e9f;
        Color worstInk, worstBg;
        for (Color ink : inks) {
            // The gray shader draws the text without its hue, so the ink is reduced to its
            // brightness before it is compared.
            if (gray) {
                const float l = ink.r * 0.299f + ink.g * 0.587f + ink.b * 0.114f;
                ink = {l, l, l, ink.a};
            }
            const float a = Clamp01(ink.a * group);
            std::vector<std::pair<float, size_t>> ratios;
            for (size_t k = 0; k < bg.size(); ++k) {
                const Color& p = bg[k];
                const Color drawn{ink.r * a + p.r * (1 - a), ink.g * a + p.g * (1 - a),
                                  ink.b * a + p.b * (1 - a)};
                float ratio = LayoutCheck::ContrastRatio(drawn, p);
                // The better of the two ratios counts, against the bare pixel or against the
                // shadow mixed over it. A shadow below half alpha is too faint to help.
                if (shadowAlpha >= 0.5f) {
                    const Color& s = shadow->effectColor;
                    const float sa = Clamp01(shadowAlpha);
                    const Color edge{s.r * sa + p.r * (1 - sa), s.g * sa + p.g * (1 - sa),
                                     s.b * sa + p.b * (1 - sa)};
                    ratio = std::max(ratio, LayoutCheck::ContrastRatio(drawn, edge));
                }
                ratios.push_back({ratio, k});
            }
            // The median keeps a few odd pixels from deciding the result. With 200 samples it is
            // the element at index 100, and the index paired with each ratio leads back to the
            // pixel for the message.
            std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
            const auto& median = ratios[ratios.size() / 2];
            if (median.first < worst) {
                worst = median.first;
                worstInk = ink;
                worstBg = bg[median.second];
            }
        }
        // A text whose runs are all blank has no inks, so worst keeps its huge start value and
        // nothing is reported.
        if (worst >= o_.minContrast) return;
        Add(LayoutFinding::Rule::Contrast, it.node, r, "", {},
            Quote(t) + " " + Hex(worstInk) +
                (worstInk.a * group < 0.99f ? " at alpha " + Fixed(worstInk.a * group, "%.2f") : "") +
                " on " + Hex(worstBg) + ": contrast " + Fixed(worst, "%.1f") + ":1");
    }
};

}  // namespace

// The order of the colours does not matter. Equal colours give 1, and black on white gives 1.05 /
// 0.05 = 21; the added 0.05 also prevents a division by zero.
float LayoutCheck::ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<LayoutFinding> LayoutCheck::Run(const Options& options) {
    return Run(DrawOrder::EngineRoots(), options);
}

// The items must be complete before the Checker is built, because its constructor scans them for
// what hides the screen. Findings come out with the texts first, then the buttons, then the scroll
// views.
std::vector<LayoutFinding> LayoutCheck::Run(const std::vector<Node*>& roots, const Options& options) {
    std::vector<Item> items;
    std::vector<Node*> buttons;
    Collect(roots, options.metrics, items, buttons);
    std::vector<LayoutFinding> out;
    Checker c(items, options, out);
    c.TextRules();
    c.Buttons(buttons);
    c.Spill(roots);
    return out;
}

}  // namespace eng
