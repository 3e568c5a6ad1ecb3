/*
 * Draws node trees through an SDL renderer, back to front. Draw builds the world-to-pixel
 * transform from the camera, Collect flattens the trees into a list ordered by canvas, and each
 * item then passes its alpha and clip tests before the method for its kind runs. Those methods
 * build meshes in local units, mostly in the shared mesh_, and pass them to Submit, which copies
 * upright rectangles through SubmitRects and sends the rest as triangles. The black clear is
 * delayed through clearPending_, so whatever draws has to call FlushClear first.
 */
#include "engine/render/SceneDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonFigure.h"
#include "engine/base/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/ImageMesh.h"
#include "engine/render/Spotlight.h"
#include "engine/render/TriangleSplit.h"
#include "engine/render/UvBounds.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

enum class Kind { Image, Text, Figure, Particles };

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

// A float toward zero as int, as SDL converts rectangles (saturating instead of overflowing).
int Truncate(float v) {
    // Converting a float beyond int's range is undefined, hence the clamp. Its bound also keeps
    // the sum of two results, such as d.x + d.w in SubmitRects, within an int. 10.9 gives 10 and
    // -0.5 gives 0.
    return static_cast<int>(std::clamp(v, -1e9f, 1e9f));
}

// Replaces a colour by its brightness, with green weighing most, and keeps its alpha. This covers
// vertex colours; gray sprites also ask the texture cache for a gray texture.
Color Gray(Color c) {
    const float l = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
    return {l, l, l, c.a};
}

bool IsGray(const MaterialPtr& m) {
    return m && m->shader == "gray";
}

// The rectangle of a node in its own space.
void LocalRect(const Node& n, Vec2& lo, Vec2& hi) {
    // The pivot is the local origin: a 100 x 40 node with its pivot at 0.5, 0.5 spans -50, -20 to
    // 50, 20.
    const Vec2 size = n.RectSize();
    lo = {-n.pivot.x * size.x, -n.pivot.y * size.y};
    hi = lo + size;
}

// A colour tag's sentinel: runs outside any tag take the label's own colour.
constexpr Color kBaseRun{-1, -1, -1, -1};

// Goes on to the top of the tree instead of stopping at the first match, so the outermost root
// canvas wins. Null when the node is under none.
Node* RootCanvasNode(const Node& n) {
    Node* found = nullptr;
    for (Node* p = const_cast<Node*>(&n); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->isRootCanvas()) found = p;
    return found;
}

// Fills pts with the slot's outline, centred on the origin, with the points in order and convex as
// AddConvex needs them.
void ShapePoints(const SkeletonData::Slot& s, std::vector<Vec2>& pts) {
    pts.clear();
    const float hw = s.w * 0.5f, hh = s.h * 0.5f;
    switch (s.shape) {
        case SkeletonData::Shape::Rect:
            pts = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
            break;
        case SkeletonData::Shape::Triangle:
            pts = {{0, hh}, {-hw, -hh}, {hw, -hh}};
            break;
        case SkeletonData::Shape::Ellipse:
            // One point every 15 degrees; the closing point is left out because it would repeat
            // the first.
            for (int i = 0; i < 24; ++i) {
                const float a = kPi * 2 * i / 24;
                pts.push_back({std::cos(a) * hw, std::sin(a) * hh});
            }
            break;
        case SkeletonData::Shape::RoundRect: {
            // The radius is held between 0 and half the shorter side, so the corner arcs cannot
            // cross: a 40 x 20 slot with radius 15 uses 10.
            const float r = std::max(0.0f, std::min({s.radius, hw, hh}));
            const Vec2 centres[4] = {
                {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}, {hw - r, -hh + r}};
            // The centres run counter-clockwise from the top right, and arc k starts at k times 90
            // degrees. Five points a corner make 20 in one continuous outline; with radius 0 the
            // five points of a corner coincide.
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i <= 4; ++i) {
                    const float a = kPi * 0.5f * (k + i / 4.0f);
                    pts.push_back({centres[k].x + std::cos(a) * r, centres[k].y + std::sin(a) * r});
                }
            break;
        }
    }
}

}  // namespace

// One component to draw. The kind is what allows Draw to cast comp to its type, so the two have to
// be set together.
struct SceneDrawer::Item {
    Node* node;
    Component* comp;
    Kind kind;
};

// The addresses of scaled_ are handed to text_ and textures_, so it has to be constructed before
// them.
SceneDrawer::SceneDrawer(SDL_Renderer* renderer, int width, int height, std::string fontPath)
    : renderer_(renderer),
      width_(width),
      height_(height),
      scaled_(renderer, ScaledCopyCache::BudgetFor(width, height)),
      text_(renderer, std::move(fontPath), 1024, 512, &scaled_),
      textures_(renderer, &scaled_) {
    // Plain rectangles and untextured triangles use the renderer's own blend mode; without this,
    // translucent ones would overwrite what lies below.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SceneDrawer::~SceneDrawer() = default;

// fillsTarget tells whether the drawing area covers the whole target. When it does not, the bars
// around it need the black clear, so SubmitRects may not skip it.
void SceneDrawer::Resize(int width, int height, bool fillsTarget) {
    width_ = width;
    height_ = height;
    fillsTarget_ = fillsTarget;
    scaled_.SetBudget(ScaledCopyCache::BudgetFor(width, height));
}

// Walks each tree depth first, a node before its children and earlier siblings before later ones,
// so within a batch later items cover earlier ones. Components outside any enabled canvas are not
// collected.
void SceneDrawer::Collect(const std::vector<Node*>& roots, std::vector<Item>& out) const {
    struct Batch {
        int order, index;
        std::vector<Item> items;
    };
    std::vector<Batch> batches;
    auto walk = [&](auto& self, Node& n, int batch) -> void {
        if (!n.IsAlive() || !n.activeSelf()) return;
        if (n.localScale.x == 0 || n.localScale.y == 0) return;  // hidden with its subtree
        // The outermost enabled canvas starts a batch, and so does a nested one that is its own
        // sorting canvas. Other nested canvases leave their content in the batch around them.
        if (auto* c = n.GetComponent<Canvas>(); c && c->enabled() && (batch < 0 || c->sortingCanvas() == c)) {
            batches.push_back({c->sortingOrder, static_cast<int>(batches.size()), {}});
            // The batch is passed down as an index, because batches added deeper in the walk can
            // move the vector's elements.
            batch = static_cast<int>(batches.size()) - 1;
        }
        if (batch >= 0)
            for (auto& comp : n.components()) {
                if (!comp->IsAlive() || !comp->enabled()) continue;
                Component* c = comp.get();
                const uint32_t k = c->kinds();
                // The first matching kind wins, so a component gives at most one item.
                if (k & Image::kKind)
                    batches[batch].items.push_back({&n, c, Kind::Image});
                else if (k & Text::kKind)
                    batches[batch].items.push_back({&n, c, Kind::Text});
                else if (k & SkeletonFigure::kKind)
                    batches[batch].items.push_back({&n, c, Kind::Figure});
                else if (k & ParticleEffect::kKind)
                    batches[batch].items.push_back({&n, c, Kind::Particles});
            }
        for (int i = 0; i < n.childCount(); ++i) self(self, *n.child(i), batch);
    };
    // This test takes in the ancestors of a root, which the walk never visits; from there down
    // activeSelf is enough.
    for (Node* r : roots)
        if (r && r->activeInHierarchy()) walk(walk, *r, -1);
    // Ties keep the order in which the canvases were met: sorting orders 0, 10, 0 are drawn as
    // first, third, second.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (auto& b : batches) out.insert(out.end(), b.items.begin(), b.items.end());
}

void SceneDrawer::Draw() {
    Draw(DrawOrder::EngineRoots());
}

void SceneDrawer::Draw(const std::vector<Node*>& roots) {
    drawn_ = 0;
    visible_ = {0, 0, width_, height_};
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A clear is owed from here on, and the first thing really drawn carries it out through
    // FlushClear.
    clearPending_ = true;
    const Camera* cam = Camera::main();
    const float k = cam->WorldPerPixel();
    // Written as a negation so that a NaN scale is caught too. The frame is then plain black
    // rather than left over from the last one.
    if (!(k > 0) || Screen::width() <= 0 || Screen::height() <= 0) return FlushClear();
    const Vec3 c = cam->center();
    const float fx = static_cast<float>(width_) / Screen::width(),
                fy = static_cast<float>(height_) / Screen::height();
    textures_.SetScale(std::max(fx, fy));
    // World y points up and pixel y down, hence the negative scale. With a 1080 x 1920 device on a
    // 540 x 960 target, one world unit per pixel and the camera at the origin, fx and fy are 0.5:
    // world 0, 0 lands on 270, 480 and world 100, 100 on 320, 430.
    screenFromWorld_ = Affine{fx / k,
                              0,
                              0,
                              -fy / k,
                              fx * (Screen::width() * 0.5f - c.x / k),
                              height_ - fy * (Screen::height() * 0.5f - c.y / k),
                              0};
    std::vector<Item> items;
    Collect(roots, items);
    for (const Item& it : items) {
        const float alpha = CanvasGroup::AlphaAt(it.node);
        if (alpha <= 0) continue;
        // Has to run for each item before it is drawn, since it sets both SDL's clip rectangle and
        // the visible_ area that SubmitRects relies on.
        if (!ApplyClip(*it.node)) continue;
        switch (it.kind) {
            case Kind::Image:
                DrawImage(*static_cast<Image*>(it.comp), alpha);
                break;
            case Kind::Text:
                if (drawTexts) DrawText(*static_cast<Text*>(it.comp), alpha);
                break;
            case Kind::Figure:
                DrawFigure(*static_cast<SkeletonFigure*>(it.comp), alpha);
                break;
            case Kind::Particles:
                DrawParticles(*static_cast<ParticleEffect*>(it.comp), alpha);
                break;
        }
        // Counts what got past the alpha and clip tests, including texts left out by drawTexts.
        ++drawn_;
    }
    // When nothing was drawn the clear is still owed, and this makes the frame black.
    FlushClear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    textures_.EndFrame();
}

// Carries out the owed clear once; later calls in the same frame do nothing. Delaying it lets an
// opaque image covering the whole target make it unnecessary.
void SceneDrawer::FlushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    // SDL clears the whole target whatever the clip rectangle.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// Sets the clip for a node's masks, or removes it when there are none. False means that nothing of
// the node can be seen and the caller should skip it.
bool SceneDrawer::ApplyClip(const Node& n) {
    RectMask::WorldRect w;
    if (!RectMask::ClipFor(&n, w)) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        visible_ = {0, 0, width_, height_};
        return true;
    }
    if (w.empty()) return false;
    // The transform turns y over, so the lower world corner becomes the larger pixel y; the
    // minimum and maximum are therefore taken after it.
    const Vec3 a = screenFromWorld_.Apply({w.xMin, w.yMin, 0}),
               b = screenFromWorld_.Apply({w.xMax, w.yMax, 0});
    // Rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21,
    // a width of 11.
    const float x0 = std::floor(std::min(a.x, b.x)), x1 = std::ceil(std::max(a.x, b.x));
    const float y0 = std::floor(std::min(a.y, b.y)), y1 = std::ceil(std::max(a.y, b.y));
    SDL_Rect r{SaturateToInt(x0), SaturateToInt(y0), SaturateToInt(x1 - x0), SaturateToInt(y1 - y0)};
    if (r.w <= 0 || r.h <= 0) return false;
    SDL_RenderSetClipRect(renderer_, &r);
    const SDL_Rect target{0, 0, width_, height_};
    // visible_ is cut to the target, so that a mask larger than the screen still compares equal to
    // the full area in SubmitRects.
    if (!SDL_IntersectRect(&r, &target, &r)) return false;
    visible_ = {r.x, r.y, r.w, r.h};
    return true;
}

void SceneDrawer::Submit(const Mesh& mesh, const Affine& toScreen, SDL_Texture* texture) {
    if (mesh.empty()) return;
    // With b and c at zero the transform only scales, mirrors and moves, so rectangles stay
    // upright. A node turned by 90 degrees does not qualify and takes the triangle path.
    if (mesh.onlyQuads && std::fabs(toScreen.b) < 1e-6f && std::fabs(toScreen.c) < 1e-6f) {
        SubmitRects(mesh, toScreen, texture);
        return;
    }
    int tw = 0, th = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const UvBounds inside = UvBounds::Inside(mesh.uvMin, mesh.uvMax, tw, th);
    // These buffers keep their capacity between calls, which saves allocations for each mesh; they
    // have to be refilled every time.
    static thread_local std::vector<MeshVertex> screen;
    static thread_local std::vector<int> indices;
    screen.clear();
    screen.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        const Vec3 p = toScreen.Apply({v.pos.x, v.pos.y, 0});
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;  // a degenerate transform draws nothing
        // Coordinates are kept inside the sprite's own part of the texture, so that sampling at
        // its edge does not pick up a neighbour.
        screen.push_back({{p.x, p.y}, inside.Clamp(v.uv), v.color});
    }
    indices.assign(mesh.indices.begin(), mesh.indices.end());
    if (texture) TriangleSplit::Apply(screen, indices, tw, th);
    static thread_local std::vector<SDL_Vertex> verts;
    verts.clear();
    verts.reserve(screen.size());
    for (const MeshVertex& v : screen)
        verts.push_back({{v.pos.x, v.pos.y},
                         {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                         {v.uv.x, v.uv.y}});
    // Comes after the early returns, so a mesh that is dropped does not trigger the clear.
    FlushClear();
    SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Draws the mesh's quads one at a time. Valid only when the transform has no rotation or shear,
// because just two opposite corners of each quad are transformed.
void SceneDrawer::SubmitRects(const Mesh& mesh, const Affine& toScreen, SDL_Texture* texture) {
    int tw = 0, th = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    for (const MeshQuad& q : mesh.quads) {
        const Vec3 p0 = toScreen.Apply({q.lo.x, q.lo.y, 0}), p1 = toScreen.Apply({q.hi.x, q.hi.y, 0});
        if (!std::isfinite(p0.x) || !std::isfinite(p0.y) || !std::isfinite(p1.x) || !std::isfinite(p1.y))
            continue;
        const SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                            std::fabs(p1.y - p0.y)};
        const Color& c = q.color;
        if (!texture) {
            // Both edges snapped to whole pixels: SDL truncates the position and the size separately, which
            // leaves a row or column unfilled between rectangles sharing an edge at a fractional position
            // (the dim bands around the spotlight's hole showed a bright seam).
            const float x0 = std::round(dst.x), y0 = std::round(dst.y);
            // The size comes from two rounded edges rather than from a rounded width: spans 0 to
            // 10.5 and 10.5 to 20 become 0 to 11 and 11 to 20, meeting exactly.
            const SDL_FRect snapped{x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
            if (snapped.w <= 0 || snapped.h <= 0) continue;
            FlushClear();
            SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
            SDL_RenderFillRectF(renderer_, &snapped);
            continue;
        }
        const float u0 = std::min(q.uvLo.x, q.uvHi.x) * tw, u1 = std::max(q.uvLo.x, q.uvHi.x) * tw;
        const float v0 = std::min(q.uvLo.y, q.uvHi.y) * th, v1 = std::max(q.uvLo.y, q.uvHi.y) * th;
        // Texture coordinates become whole source pixels: 0.25 to 0.5 of a texture 256 wide is x =
        // 64 with width 64. The size is kept at 1 or more, so a very thin slice still has a pixel
        // to sample.
        SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)), 0, 0};
        src.w = std::max(1, static_cast<int>(std::lround(u1)) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(v1)) - src.y);
        // The rectangle is mirrored where the screen runs against the texture.
        int flip = SDL_FLIP_NONE;
        // An upright quad has v = 1 at its bottom and 0 at its top. Going from lo to hi, both the
        // screen y and v then fall, the product is positive and nothing is flipped; a node
        // mirrored vertically changes one sign and sets the bit.
        if ((p1.x - p0.x) * (q.uvHi.x - q.uvLo.x) < 0) flip |= SDL_FLIP_HORIZONTAL;
        if ((p1.y - p0.y) * (q.uvHi.y - q.uvLo.y) < 0) flip |= SDL_FLIP_VERTICAL;
        if (fastCopies && scaled_.enabled()) {
            // The rectangle SDL's software renderer would fill: the float one truncated.
            const SDL_Rect d{Truncate(dst.x), Truncate(dst.y), Truncate(dst.w), Truncate(dst.h)};
            const SDL_Rect vis{visible_.x, visible_.y, visible_.w, visible_.h};
            if (d.w <= 0 || d.h <= 0 || !SDL_HasIntersection(&d, &vis))
                continue;  // nothing of it can be seen
            ScaledCopyCache::Copy from{texture, false};
            const SDL_Rect* fromRect = &src;
            // A quad drawn at the texture's own size needs no scaled copy; the texture is used
            // directly, and only its opacity is looked up.
            if (src.w != d.w || src.h != d.h || flip != SDL_FLIP_NONE) {
                from = scaled_.Get(texture, src.x, src.y, src.w, src.h, d.w, d.h, flip);
                // Null selects the whole copy, which already holds just the wanted region.
                fromRect = nullptr;
            } else {
                from.opaque = scaled_.Opaque(texture, src.x, src.y, src.w, src.h);
            }
            // Get returns no texture when it cannot supply a copy, for instance one too large for
            // the budget. The quad then falls through to SDL's own scaling below.
            if (from.texture) {
                // Unscaled: SDL blends it straight in, clipped to the target, without a temporary surface.
                // Opaque pixels over the opaque target blend to themselves, so those are copied without
                // blending.
                const Uint8 alphaMod = Byte(c.a);
                const bool copyOnly = from.opaque && alphaMod == 255;
                // Set for every draw, because one cached copy serves quads of different tints and
                // keeps the modulation of the last.
                SDL_SetTextureColorMod(from.texture, Byte(c.r), Byte(c.g), Byte(c.b));
                SDL_SetTextureAlphaMod(from.texture, alphaMod);
                // Opaque pixels over every pixel of the target leave nothing of the clear to see.
                if (copyOnly && fillsTarget_ && d.x <= 0 && d.y <= 0 && d.x + d.w >= width_ &&
                    d.y + d.h >= height_ && visible_.x == 0 && visible_.y == 0 && visible_.w == width_ &&
                    visible_.h == height_)
                    clearPending_ = false;
                FlushClear();
                if (copyOnly) SDL_SetTextureBlendMode(from.texture, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(renderer_, from.texture, fromRect, &d);
                // Put back because the same copy may next be drawn translucent.
                if (copyOnly) SDL_SetTextureBlendMode(from.texture, SDL_BLENDMODE_BLEND);
                continue;
            }
        }
        SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(texture, Byte(c.a));
        FlushClear();
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    // The texture is shared with other draws, so the tint set above is not left on it.
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

// ---- images ----

void SceneDrawer::DrawImage(const Image& image, float alpha) {
    const MaterialPtr& mat = image.materialForRendering();
    if (mat && mat->shader == spotlight::kShader) {
        DrawSpotlight(image, alpha);
        return;
    }
    const Node& n = *image.node();
    const Affine toScreen = ToScreen(n);
    const bool gray = IsGray(mat);
    // The shadow is drawn first so that the image covers it.
    if (auto* sh = n.GetComponent<Shadow>(); sh && sh->enabled()) {
        Color sc = sh->effectColor;
        // With useGraphicAlpha the shadow fades with its image: an effect alpha of 0.5, an image
        // alpha of 0.5 and a group alpha of 1 give 0.25.
        sc.a *= alpha * (sh->useGraphicAlpha ? image.color.a : 1.0f);
        DrawImageShape(image, toScreen, sh->effectDistance, sc, gray, false);
    }
    Color col = image.color;
    // A button that cannot be pressed shows it on its own image.
    if (const Button* button = n.GetComponent<Button>()) col = button->Tint(col);
    // The group's alpha is applied after the tint, so a button's tint works on the image's own
    // colour.
    col.a *= alpha;
    DrawImageShape(image, toScreen, {0, 0}, col, gray, true);
}

// Builds and submits the image once, for the shadow or for the image itself. useTexture decides
// only whether a missing texture is reported and shown as a box; a shadow samples the sprite's
// texture too, so it keeps its outline.
void SceneDrawer::DrawImageShape(const Image& image, const Affine& toScreen, Vec2 offset, Color color,
                                 bool gray, bool useTexture) {
    if (color.a <= 0) return;
    Vec2 lo, hi;
    LocalRect(*image.node(), lo, hi);
    // The offset is in local units and added before the transform, so a shadow turns and scales
    // with its node.
    lo += offset;
    hi += offset;
    mesh_.Clear();
    SDL_Texture* tex = nullptr;
    if (image.sprite) {
        const Sprite& s = *image.sprite;
        const TextureInfo& t = textures_.Get(image.sprite, gray);
        if (!t.texture || t.w <= 0 || t.h <= 0) {
            if (useTexture) {
                log::WarningOnce("sprite \"" + s.name + "\" has no texture \"" + s.texture +
                                 "\": drawn as a magenta box");
                DrawMissing(toScreen, lo, hi, s.name, color.a);
            }
            return;
        }
        SpriteFrame f;
        // The loaded texture may begin at t.x, t.y, so the sprite's position is taken relative to
        // that corner. A sprite at x = 300, 32 wide, on a texture starting at 256 and 128 wide,
        // runs from 44/128 to 76/128.
        f.u0 = static_cast<float>(s.x - t.x) / t.w;
        f.v0 = static_cast<float>(s.y - t.y) / t.h;
        f.u1 = static_cast<float>(s.x - t.x + s.w) / t.w;
        f.v1 = static_cast<float>(s.y - t.y + s.h) / t.h;
        f.size = s.size();
        for (int i = 0; i < 4; ++i) f.border[i] = s.border[i];
        ImageMesh::Build(image, lo, hi, &f, gray ? Gray(color) : color, mesh_);
        // Has to follow mesh_.Clear, which widens these bounds to the whole texture again.
        mesh_.uvMin = {f.u0, f.v0};
        mesh_.uvMax = {f.u1, f.v1};
        tex = t.texture;
    } else {
        ImageMesh::Build(image, lo, hi, nullptr, gray ? Gray(color) : color, mesh_);
    }
    Submit(mesh_, toScreen, tex);
}

// Draws a magenta box with the sprite's name written over it in black. Its alpha follows the
// image's, so a faded image gives a faded box.
void SceneDrawer::DrawMissing(const Affine& toScreen, Vec2 lo, Vec2 hi, const std::string& name,
                              float alpha) {
    mesh_.Clear();
    mesh_.AddQuad(lo, hi, {0, 0}, {1, 1}, {1, 0, 1, alpha});
    Submit(mesh_, toScreen, nullptr);
    const float scale = std::hypot(toScreen.c, toScreen.d);
    // The name takes 30 percent of the box's height on screen, at most 28 pixels: a box 50 pixels
    // high gets 15. Below 6 pixels, that is for boxes under 20 high, it is left out.
    const int px = SaturateToInt(std::min(28.0f, (hi.y - lo.y) * scale * 0.3f));
    if (px < 6 || name.empty()) return;
    const CachedLayout& l = text_.Layout({name}, px, (hi.x - lo.x) * scale);
    float y = hi.y;
    mesh_.Clear();
    for (const TextLine& line : l.lines) {
        float x = lo.x;
        for (const TextSegment& seg : line.segments) {
            const GlyphRun& run = text_.Run(seg.text, px);
            if (!run.texture) continue;
            Mesh m;
            // Glyph sizes are in pixels and the mesh is in local units, hence the division by
            // scale.
            m.AddQuad({x, y - run.h / scale}, {x + run.w / scale, y}, {0, 1}, {1, 0}, {0, 0, 0, alpha});
            Submit(m, toScreen, run.texture);
            x += run.w / scale;
        }
        y -= l.lineSkip / scale;
    }
}

// Covers the image's rectangle with its colour except for a circular or rectangular hole.
// Everything is computed in the root canvas's space, where the hole's centre and size are compared
// with the rectangle. Without a root canvas nothing is drawn.
void SceneDrawer::DrawSpotlight(const Image& image, float alpha) {
    const Node& n = *image.node();
    Node* root = RootCanvasNode(n);
    if (!root) return;
    const MaterialPtr& m = image.materialForRendering();
    Color col = image.color;
    col.a *= alpha;
    if (col.a <= 0) return;
    // The image's rectangle in the canvas root's space (the overlay is not rotated).
    float xmin = 1e30f, ymin = 1e30f, xmax = -1e30f, ymax = -1e30f;
    for (const Vec3& w : n.GetWorldCorners()) {
        const Vec3 p = root->WorldToLocal(w);
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // Negated comparisons also reject NaN, besides a rectangle without width or height.
    if (!(xmax > xmin) || !(ymax > ymin)) return;
    const int type = SaturateToInt(std::lround(m->GetFloat(spotlight::kMaskType, 0)));
    const Vec4 c4 = m->GetVector(spotlight::kCenter);
    const float cx = c4.x, cy = c4.y;
    mesh_.Clear();
    auto band = [&](float y0, float y1) {  // a full-width strip
        if (y1 > y0) mesh_.AddQuad({xmin, y0}, {xmax, y1}, {0, 0}, {1, 1}, col);
    };
    if (type == static_cast<int>(spotlight::MaskType::Circle) && m->GetFloat(spotlight::kRadius) > 0) {
        const float r = m->GetFloat(spotlight::kRadius);
        // Clamped because the circle may reach past the overlay or lie wholly outside it. In the
        // latter case lo equals hi, no slice is made and the two bands fill everything.
        const float lo = Clamp(cy - r, ymin, ymax), hi = Clamp(cy + r, ymin, ymax);
        band(ymin, lo);
        band(hi, ymax);
        // Between, slices of equal angle: left and right of the circle's chord at each height.
        const int steps = 48;
        // Half the chord at height y: with r = 100, 60 above the centre gives 80. The maximum
        // keeps a rounding error near the rim from putting a negative number under the root.
        auto half = [&](float y) {
            const float d = y - cy;
            return std::sqrt(std::max(0.0f, r * r - d * d));
        };
        float prevY = lo;
        for (int i = 1; i <= steps; ++i) {
            // Each step is 3.75 degrees, so heights lie closest near the top and bottom, where the
            // chord changes fastest. With r = 100 the first step rises about 0.2 and those at the
            // centre about 6.5.
            float y = Clamp(cy + r * std::sin(-kPi / 2 + kPi * i / steps), lo, hi);
            // Heights clamped to the same edge give no slice; skipping them also keeps prevY
            // rising.
            if (y <= prevY) continue;
            const float w0 = half(prevY), w1 = half(y);
            const float l0 = Clamp(cx - w0, xmin, xmax), l1 = Clamp(cx - w1, xmin, xmax);
            const float r0 = Clamp(cx + w0, xmin, xmax), r1 = Clamp(cx + w1, xmin, xmax);
            mesh_.AddConvex({{xmin, prevY}, {l0, prevY}, {l1, y}, {xmin, y}}, col);
            mesh_.AddConvex({{r0, prevY}, {xmax, prevY}, {xmax, y}, {r1, y}}, col);
            // Each slice starts where the last one ended, so no gap or overlap arises between
            // them.
            prevY = y;
        }
    } else if (type == static_cast<int>(spotlight::MaskType::Rect)) {
        // The sign of a half size is ignored.
        const float hx = std::fabs(m->GetFloat(spotlight::kHalfWidth)),
                    hy = std::fabs(m->GetFloat(spotlight::kHalfHeight));
        const float y0 = Clamp(cy - hy, ymin, ymax), y1 = Clamp(cy + hy, ymin, ymax);
        // A hole past the overlay's edge is cut there: for an overlay from -540 to 540, a centre
        // of 500 and a half width of 100 give 400 to 540, leaving no piece on the right.
        const float x0 = Clamp(cx - hx, xmin, xmax), x1 = Clamp(cx + hx, xmin, xmax);
        band(ymin, y0);
        band(y1, ymax);
        if (y1 > y0) {
            if (x0 > xmin) mesh_.AddQuad({xmin, y0}, {x0, y1}, {0, 0}, {1, 1}, col);
            if (xmax > x1) mesh_.AddQuad({x1, y0}, {xmax, y1}, {0, 0}, {1, 1}, col);
        }
    } else {
        band(ymin, ymax);  // no hole (type 2, or a circle of radius 0: the screen is filled)
    }
    // The vertices are in the root's space, so the root's transform is used and not the image's.
    Submit(mesh_, ToScreen(*root), nullptr);
}

// ---- text ----

void SceneDrawer::DrawText(const Text& text, float alpha) {
    const Node& n = *text.node();
    const Affine toScreen = ToScreen(n);
    const bool gray = IsGray(text.materialForRendering());
    if (auto* sh = n.GetComponent<Shadow>(); sh && sh->enabled()) {
        Color sc = sh->effectColor;
        // The group's alpha is left out here because DrawTextRuns multiplies it in for every
        // colour.
        if (sh->useGraphicAlpha) sc.a *= text.color.a;
        DrawTextRuns(text, toScreen, sh->effectDistance, &sc, alpha, gray);
    }
    DrawTextRuns(text, toScreen, {0, 0}, nullptr, alpha, gray);
}

// Lays the text out in raster pixels and draws one textured quad per segment in local units. A
// non-null overrideColor replaces every run's colour, so a shadow ignores colour tags.
void SceneDrawer::DrawTextRuns(const Text& text, const Affine& toScreen, Vec2 offset,
                               const Color* overrideColor, float alpha, bool gray) {
    if (text.text.empty() || !text_.hasFont()) return;
    // Pixels per local unit, rounded to quarter steps of a doubling so a scale tween re-rasterises a few
    // sizes, not one per frame; the quad then scales the small difference.
    const float s = std::hypot(toScreen.c, toScreen.d);
    if (!(s > 0) || !std::isfinite(s)) return;
    // For s = 0.55, log2 is about -0.86, which rounds to the quarter step -0.75 and gives q of
    // about 0.595; a font size of 40 is then rasterised at 24 pixels.
    const float q = std::exp2(std::round(std::log2(s) * 4) / 4);
    const int px = SaturateToInt(std::lround(text.fontSize * q));
    if (px < 1) return;
    const float unit = 1.0f / q;  // local units per raster pixel
    std::vector<Text::Run> runs;
    if (text.richText)
        runs = Text::ParseRichText(text.text, kBaseRun);
    else
        runs.push_back({text.text, kBaseRun});
    std::vector<std::string> pieces;
    pieces.reserve(runs.size());
    // The pieces keep the order of the runs, which is what lets seg.run index runs further down.
    for (auto& r : runs) pieces.push_back(r.text);
    Vec2 lo, hi;
    LocalRect(*text.node(), lo, hi);
    // The width is converted to raster pixels to match px; the extra half pixel leaves room for
    // rounding when a line just fits.
    const CachedLayout& layout = text_.Layout(pieces, px, (hi.x - lo.x) * q + 0.5f);
    const float skip = layout.lineSkip * std::max(0.0f, text.lineSpacing) * unit;
    // The last line counts with the font's height instead of a full skip: three lines with a skip
    // of 50 and a height of 45 take 145.
    const float total =
        layout.lines.empty() ? 0 : skip * (layout.lines.size() - 1) + layout.fontHeight * unit;
    // Alignment values run row by row, three to a row: 5 is row 1, column 2, the middle right.
    const int a = static_cast<int>(text.alignment);
    const int row = a / 3, col = a % 3;
    // Text starts at its top edge and goes down. Centred in a box from -50 to 50, a block 40 high
    // starts at 20 and ends at -20.
    float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + total) * 0.5f : lo.y + total;
    top += offset.y;
    for (const TextLine& line : layout.lines) {
        const float w = line.width * unit;
        float x = col == 0 ? lo.x : col == 1 ? (lo.x + hi.x - w) * 0.5f : hi.x - w;
        x += offset.x;
        for (const TextSegment& seg : line.segments) {
            const GlyphRun& run = text_.Run(seg.text, px);
            if (run.texture) {
                Color c;
                // A tagged run keeps its own colour, but its alpha is multiplied by the label's,
                // so fading the label fades tagged words too.
                if (overrideColor)
                    c = *overrideColor;
                else if (runs[seg.run].color == kBaseRun)
                    c = text.color;
                else
                    c = {runs[seg.run].color.r, runs[seg.run].color.g, runs[seg.run].color.b,
                         runs[seg.run].color.a * text.color.a};
                c.a *= alpha;
                if (gray) c = Gray(c);
                mesh_.Clear();
                mesh_.AddQuad({x, top - run.h * unit}, {x + run.w * unit, top}, {0, 1}, {1, 0}, c);
                Submit(mesh_, toScreen, run.texture);
            }
            // Advances even when the run has no texture, so what follows keeps its place. The step
            // is the laid-out width, which need not equal the texture's.
            x += seg.width * unit;
        }
        top -= skip;
    }
}

// ---- figures and particles ----

void SceneDrawer::DrawFigure(const SkeletonFigure& figure, float alpha) {
    const SkeletonDataPtr& data = figure.skeletonData();
    if (!data) return;
    const Affine toScreen = ToScreen(*figure.node());
    static thread_local std::vector<Affine> bones;
    static thread_local std::vector<Vec2> pts;
    figure.ComputeBoneTransforms(bones);
    const bool gray = IsGray(figure.material);
    mesh_.Clear();
    for (const SkeletonData::Slot& slot : data->slots()) {
        // A slot that names no existing bone is skipped instead of reading past the array.
        if (slot.bone < 0 || slot.bone >= static_cast<int>(bones.size())) continue;
        Color c = slot.color * figure.color;
        c.a *= alpha;
        if (c.a <= 0) continue;
        if (gray) c = Gray(c);
        ShapePoints(slot, pts);
        // Applied from right to left: the slot's own offset and rotation first, then its bone. The
        // result is in the figure's local space, which toScreen expects.
        const Affine m = bones[slot.bone] * Affine::TRS({slot.x, slot.y, 0}, slot.rot, {1, 1, 1});
        for (Vec2& p : pts) p = m.Apply({p.x, p.y, 0}).xy();
        mesh_.AddConvex(pts, c);
    }
    Submit(mesh_, toScreen, nullptr);
}

void SceneDrawer::DrawParticles(const ParticleEffect& effect, float alpha) {
    if (effect.particles().empty()) return;
    const Affine toScreen = ToScreen(*effect.node());
    SDL_Texture* tex = nullptr;
    SpriteFrame f;
    if (!effect.settings.sprite.empty()) {
        // An unknown sprite or one without a texture leaves tex null and f at its defaults of 0 to
        // 1, which suits the soft dot used instead.
        if (SpritePtr s = SpriteCatalog::Find(effect.settings.sprite)) {
            const TextureInfo& t = textures_.Get(s, false);
            if (t.texture && t.w > 0 && t.h > 0) {
                tex = t.texture;
                f.u0 = static_cast<float>(s->x - t.x) / t.w;
                f.v0 = static_cast<float>(s->y - t.y) / t.h;
                f.u1 = static_cast<float>(s->x - t.x + s->w) / t.w;
                f.v1 = static_cast<float>(s->y - t.y + s->h) / t.h;
            }
        }
    }
    if (!tex) tex = textures_.SoftDot();
    mesh_.Clear();
    for (const auto& p : effect.particles()) {
        Color c = p.color;
        c.a *= alpha;
        if (c.a <= 0 || p.size <= 0) continue;
        const float h = p.size * 0.5f;
        // A square centred on the particle's position, with v1 at the bottom because v runs
        // downwards. All particles share one texture and so fit in a single mesh.
        mesh_.AddQuad({p.position.x - h, p.position.y - h}, {p.position.x + h, p.position.y + h},
                      {f.u0, f.v1}, {f.u1, f.v0}, c);
    }
    mesh_.uvMin = {f.u0, f.v0};
    mesh_.uvMax = {f.u1, f.v1};
    Submit(mesh_, toScreen, tex);
}

}  // namespace eng
