#pragma once
// Draws the UI scene graph with one SDL renderer whose drawing area is the simulated device's screen in
// pixels. Order: canvases by sorting order (ties: scene order), inside a canvas pre-order with later siblings
// on top (the same order taps are found in). Inactive nodes and nodes at scale 0 draw nothing, with their
// subtrees. Per element:
//   Image           simple / sliced / filled (horizontal, vertical, radial 360) through SDL_RenderGeometry,
//   so
//                   rotation and mirroring (negative scale) follow the node's transform (rectangles of a node
//                   that is not rotated are copied as rectangles, exact to the texel); vertex colour = colour
//                   x the alpha of every canvas group above; material "gray" draws from a desaturated copy of
//                   the texture; "spotlight" dims with a hole (Spotlight.h). A sprite whose texture cannot be
//                   loaded draws as a magenta box with its name (one warning).
//   Text            line-broken runs from the text cache, tinted per vertex (colour tags colour their runs).
//   Shadow          a copy of the image or text behind it, offset, in the shadow's colour.
//   SkeletonFigure  its slots' shapes in the current pose.
//   ParticleEffect  its live particles as sprites or soft dots.
// RectMasks above an element clip it (a clip rectangle on screen).
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Mesh.h"
#include "engine/render/ScaledCopyCache.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Image;
class Text;
class SkeletonFigure;
class ParticleEffect;
class Shadow;

class SceneDrawer {
  public:
    // width x height: the drawing area in pixels (the device's screen). fontPath "" draws no text.
    SceneDrawer(SDL_Renderer* renderer, int width, int height, std::string fontPath);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Clears to black and draws everything under the roots (default: the running engine's scene and kept
    // root).
    void Draw();
    void Draw(const std::vector<Node*>& roots);

    // A new drawing area (a resized window). fillsTarget false: the area is part of the target (letterboxed
    // in a viewport), so the whole target is cleared every frame, whatever covers the area.
    void Resize(int width, int height, bool fillsTarget = true);

    TextCache& text() { return text_; }
    TextureCache& textures() { return textures_; }
    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Elements drawn by the last Draw.
    int drawnElements() const { return drawn_; }
    ScaledCopyCache& scaledCopies() { return scaled_; }
    // Off: every rectangle goes to SDL as it is (scaled and mirrored by SDL, nothing culled), as a reference
    // for what the fast path must draw.
    bool fastCopies = true;
    // Off: texts (and their shadows) are left out, for the pixels behind them.
    bool drawTexts = true;

  private:
    struct Item;
    SDL_Renderer* renderer_;
    int width_, height_;
    bool fillsTarget_ = true;
    ScaledCopyCache scaled_;  // before the caches that hand it their pixels
    TextCache text_;
    TextureCache textures_;
    Affine screenFromWorld_;
    Mesh mesh_;
    int drawn_ = 0;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } visible_;  // the target, or the clip rectangle when one is set
    // The frame's clear to black waits for the first draw: a first copy of opaque pixels over the whole
    // target (the sky) makes it unnecessary.
    bool clearPending_ = false;
    void FlushClear();

    void Collect(const std::vector<Node*>& roots, std::vector<Item>& out) const;
    bool ApplyClip(const Node& n);
    void Submit(const Mesh& mesh, const Affine& toScreen, SDL_Texture* texture);
    void SubmitRects(const Mesh& mesh, const Affine& toScreen, SDL_Texture* texture);
    void DrawImage(const Image& image, float alpha);
    void DrawImageShape(const Image& image, const Affine& toScreen, Vec2 offset, Color color, bool gray,
                        bool useTexture);
    void DrawSpotlight(const Image& image, float alpha);
    void DrawText(const Text& text, float alpha);
    void DrawTextRuns(const Text& text, const Affine& toScreen, Vec2 offset, const Color* overrideColor,
                      float alpha, bool gray);
    void DrawFigure(const SkeletonFigure& figure, float alpha);
    void DrawParticles(const ParticleEffect& effect, float alpha);
    void DrawMissing(const Affine& toScreen, Vec2 lo, Vec2 hi, const std::string& name, float alpha);
    Affine ToScreen(const Node& n) const { return screenFromWorld_ * n.LocalToWorld(); }
};

}  // namespace eng
