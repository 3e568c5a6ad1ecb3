/*
 * Draws the scene into an SDL window or onto an offscreen surface, and saves frames as PNGs. A
 * Target pairs an SDL renderer with the SceneDrawer using it: main_ is what OpenOffscreen or
 * AttachWindow set up, shots_ a second offscreen one for when main_ cannot give a picture of the
 * device's size. The Render phase reaches DrawNow, which in window mode first fits the drawing
 * area to the window and presents afterwards. Capture and DrawWithoutText take their surface from
 * FullSizeTarget. Opening or attaching again destroys both targets, so pointers got from surface()
 * or drawer() end there.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/render/FontFile.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/Letterbox.h"
#include "engine/ui/Screen.h"

namespace eng {

struct Renderer::Target {
    SDL_Surface* surface = nullptr;  // offscreen only
    int width = 0, height = 0;       // pixels drawn
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneDrawer> drawer;
    ~Target() {
        drawer.reset();  // its textures belong to the renderer
        // A software renderer draws into the surface without owning it, so the renderer goes first
        // and the surface after it.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

namespace {
// The lookup runs once per process, on first use: a missing font is logged a single time, and
// changing the setting afterwards has no effect.
const std::string& Font() {
    static const std::string path = [] {
        std::string p = FontFile::Locate();
        if (p.empty()) {
            const std::string env = Settings::EnvironmentName(FontFile::kSetting);
            log::Error(std::string("no CJK font found: install fonts-wqy-microhei or set ") +
                       FontFile::kSetting + (env.empty() ? "" : " (" + env + ")") + "; texts are not drawn");
        }
        return p;
    }();
    return path;
}
}  // namespace

Renderer::Renderer() {
    if (TTF_Init() != 0)
        log::Error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    else
        libraries_ = true;
    IMG_Init(IMG_INIT_PNG);
}

// The targets are released by hand because members are otherwise destroyed after this body, which
// would be after TTF_Quit.
Renderer::~Renderer() {
    shots_.reset();
    main_.reset();
    if (libraries_) TTF_Quit();
}

Renderer* Renderer::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindService<Renderer>() : nullptr;
}

// Returns null at the first step that fails; the Target's destructor then frees whatever was
// already made.
std::unique_ptr<Renderer::Target> Renderer::MakeOffscreen(int width, int height) {
    auto t = std::make_unique<Target>();
    t->width = width;
    t->height = height;
    t->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!t->surface) {
        log::Error(std::string("offscreen surface cannot be made: ") + SDL_GetError());
        return nullptr;
    }
    t->renderer = SDL_CreateSoftwareRenderer(t->surface);
    if (!t->renderer) {
        log::Error(std::string("software renderer cannot be made: ") + SDL_GetError());
        return nullptr;
    }
    t->drawer = std::make_unique<SceneDrawer>(t->renderer, width, height, Font());
    return t;
}

bool Renderer::OpenOffscreen() {
    return OpenOffscreen(Screen::width(), Screen::height());
}

// The old target is gone even when the new one cannot be made: isOpen() is then false and DrawNow
// does nothing.
bool Renderer::OpenOffscreen(int width, int height) {
    shots_.reset();
    window_ = nullptr;
    main_ = MakeOffscreen(width, height);
    return main_ != nullptr;
}

// The earlier targets go first, since SDL allows one renderer per window and attaching the same
// window again would otherwise fail.
bool Renderer::AttachWindow(SDL_Window* window, bool vsync) {
    shots_.reset();
    main_.reset();
    window_ = nullptr;
    auto t = std::make_unique<Target>();
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    t->renderer = SDL_CreateRenderer(window, -1, flags);
    if (!t->renderer) t->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!t->renderer) {
        log::Error(std::string("no renderer for the window: ") + SDL_GetError());
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the drawer makes
    // any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The scene is laid out for the window's pixels, with no renderer scale: nothing is drawn at full size to
    // be shrunk, and SDL leaves mouse coordinates in window points, which the desktop host converts to device
    // pixels through the same letterbox.
    t->drawer = std::make_unique<SceneDrawer>(t->renderer, 1, 1, Font());
    main_ = std::move(t);
    window_ = window;
    // Output sizes are above zero, so the call below takes its resize branch and replaces the
    // drawer's 1 x 1 size.
    outputW_ = outputH_ = 0;
    FollowWindowSize();
    return true;
}

void Renderer::FollowWindowSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(main_->renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        w = Screen::width();
        h = Screen::height();
    }
    // For example, a 1080 x 1920 device in a 1000 x 960 window is drawn 540 x 960 at x = 230.
    const Letterbox box = Letterbox::Fit(w, h, Screen::width(), Screen::height());
    // The box is compared as well as the output, because the device's screen size can change while
    // the window keeps its own.
    if (w != outputW_ || h != outputH_ || box.w != area_.w || box.h != area_.h) {
        outputW_ = w;
        outputH_ = h;
        area_ = {box.x, box.y, box.w, box.h};
        main_->width = box.w;
        main_->height = box.h;
        main_->drawer->Resize(box.w, box.h, box.Fills(w, h));
    }
    // SDL puts the viewport back to the whole window when the window is resized, so it is set every frame.
    const SDL_Rect viewport{area_.x, area_.y, area_.w, area_.h};
    SDL_RenderSetViewport(main_->renderer, &viewport);
}

void Renderer::DrawNow() {
    if (!main_) return;
    if (window_) FollowWindowSize();
    main_->drawer->Draw();
    if (window_) SDL_RenderPresent(main_->renderer);
}

void Renderer::OnPhase(Phase phase, float) {
    if (phase != Phase::Render || !main_) return;
    if (window_ || drawEveryFrame) DrawNow();
}

// A window target has no surface to read, so it is never returned. The copy is kept between calls
// and remade when the device's size changes; null means it could not be made.
Renderer::Target* Renderer::FullSizeTarget() {
    Target* t = main_.get();
    if (!t || window_ || t->width != Screen::width() || t->height != Screen::height()) {
        if (!shots_ || shots_->width != Screen::width() || shots_->height != Screen::height())
            shots_ = MakeOffscreen(Screen::width(), Screen::height());
        t = shots_.get();
    }
    return t;
}

SceneDrawer* Renderer::DrawWithoutText(std::vector<uint32_t>& argb) {
    Target* t = FullSizeTarget();
    if (!t) return nullptr;
    t->drawer->drawTexts = false;
    t->drawer->Draw();
    // Switched back on because this target may be main_, whose next frame needs its texts.
    t->drawer->drawTexts = true;
    // SDL may still hold queued draw commands; without the flush the surface could lack part of
    // the frame.
    SDL_RenderFlush(t->renderer);
    SDL_Surface* s = t->surface;
    argb.resize(static_cast<size_t>(s->w) * s->h);
    // Rows are copied one by one because the surface's pitch may be larger than four bytes per
    // pixel of width, while argb is packed.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(argb.data() + static_cast<size_t>(y) * s->w,
                    static_cast<const Uint8*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    return t->drawer.get();
}

bool Renderer::Capture(const std::string& pngPath) {
    Target* t = FullSizeTarget();
    if (!t) return false;
    t->drawer->Draw();
    SDL_RenderFlush(t->renderer);
    std::error_code ec;
    const std::filesystem::path p(pngPath);
    // A folder that cannot be made is not reported here; saving the PNG then fails and logs the
    // error.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    if (IMG_SavePNG(t->surface, pngPath.c_str()) != 0) {
        log::Error("screenshot " + pngPath + " cannot be written: " + IMG_GetError());
        return false;
    }
    return true;
}

SDL_Surface* Renderer::surface() const {
    return main_ && !window_ ? main_->surface : nullptr;
}

SceneDrawer* Renderer::drawer() const {
    return main_ ? main_->drawer.get() : nullptr;
}

}  // namespace eng
