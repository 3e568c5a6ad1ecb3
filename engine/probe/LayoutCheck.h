#pragma once
// Reads the UI as drawn in a frame and reports what a player could not read. Rules:
//   fit        a text that does not fit its rectangle at its size: a line wider than the rectangle, lines
//              running past its height (a one-line caption that wraps shows here), or a wrapped text whose
//              last line holds a single character;
//   cover      a text more than a tenth covered by a visible image, figure or text drawn after it;
//   offscreen  a visible text or button reaching past the screen's edges;
//   spill      a graphic of a scroll view's content drawn outside the scroll view's viewport;
//   contrast   a text whose contrast with the pixels drawn behind it is below 3:1 (needs a Backdrop).
// What counts as drawn is what the drawing backend draws: active nodes not at scale 0 under a canvas, in the
// canvases' order, with the alpha of the canvas groups above. Whatever lies under a later element that covers
// most of the screen (a window's dimmed backdrop, a full-screen panel) is behind a window and not checked.
// Rectangles are screen pixels, origin bottom-left (as taps are given).
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class Node;

struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 > x0 ? x1 - x0 : 0; }
    float height() const { return y1 > y0 ? y1 - y0 : 0; }
    float area() const { return width() * height(); }
    bool empty() const { return !(x1 > x0 && y1 > y0); }
    ScreenRect Intersect(const ScreenRect& o) const;
    ScreenRect Union(const ScreenRect& o) const;
    // "[x0,y0 .. x1,y1]" rounded to pixels.
    std::string Describe() const;
};

// The font's measure of a label, from the backend that draws text. Widths and heights in pixels of the size
// asked for.
class TextMetrics {
  public:
    struct Line {
        std::string text;
        float width = 0;
    };
    struct Block {
        std::vector<Line> lines;
        float lineSkip = 0;    // between baselines
        float fontHeight = 0;  // of one line
    };
    virtual ~TextMetrics() = default;
    // The runs of a label (its coloured pieces) broken into lines within maxWidth (0: no wrapping).
    virtual Block Measure(const std::vector<std::string>& runs, int pixelSize, float maxWidth) = 0;
};

// The frame's pixels as drawn without any text.
class Backdrop {
  public:
    virtual ~Backdrop() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // x, y in screen pixels, origin bottom-left, inside the frame.
    virtual Color Pixel(int x, int y) const = 0;
};

struct LayoutFinding {
    enum class Rule { Fit, Cover, Offscreen, Spill, Contrast };
    Rule rule = Rule::Fit;
    std::string path;   // the node at fault (Node::Path)
    ScreenRect rect;    // its drawn rectangle (a text's lines, a button's rectangle)
    std::string other;  // what covers it, the scroll view it spills from, "screen"
    ScreenRect otherRect;
    std::string detail;  // the text and the measure that failed
    // "cover: Canvas/a/label [..] under Canvas/a/icon [..]: 35% covered ("金币")"
    std::string Describe() const;
    static const char* RuleName(Rule rule);
    // false for a name no rule has.
    static bool RuleFromName(std::string_view name, Rule& out);
};

class LayoutCheck {
  public:
    struct Options {
        TextMetrics* metrics = nullptr;  // none: the fit rule is left out and texts are taken as their rect
        const Backdrop* backdrop = nullptr;  // none: the contrast rule is left out
        float coverLimit = 0.1f;             // share of a text's lines another element may cover
        float minContrast = 3.0f;
        float tolerance = 1.5f;  // pixels a rectangle may reach past a limit (rounding of the raster)
    };
    // Checks the trees under roots (default: the running engine's scene and kept root) as they are now.
    static std::vector<LayoutFinding> Run(const std::vector<Node*>& roots, const Options& options);
    static std::vector<LayoutFinding> Run(const Options& options);
    // WCAG contrast ratio of two opaque colours (1 .. 21).
    static float ContrastRatio(Color a, Color b);
};

}  // namespace eng
