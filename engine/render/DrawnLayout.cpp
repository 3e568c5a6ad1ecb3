#include "engine/render/DrawnLayout.h"

#include <cstdint>

#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Screen.h"

namespace eng {

namespace {

class FontMetrics final : public TextMetrics {
  public:
    explicit FontMetrics(TextCache& cache) : cache_(cache) {}
    Block Measure(const std::vector<std::string>& runs, int pixelSize, float maxWidth) override {
        const CachedLayout& l = cache_.Layout(runs, pixelSize, maxWidth);
        Block b;
        b.lineSkip = static_cast<float>(l.lineSkip);
        b.fontHeight = static_cast<float>(l.fontHeight);
        for (const TextLine& line : l.lines) {
            Line out;
            out.width = line.width;
            for (const TextSegment& s : line.segments) out.text += s.text;
            b.lines.push_back(std::move(out));
        }
        return b;
    }

  private:
    TextCache& cache_;
};

class PixelBackdrop final : public Backdrop {
  public:
    PixelBackdrop(std::vector<uint32_t> argb, int w, int h) : argb_(std::move(argb)), w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    Color Pixel(int x, int y) const override {
        const uint32_t p = argb_[static_cast<size_t>(h_ - 1 - y) * w_ + x];
        return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f, 1};
    }

  private:
    std::vector<uint32_t> argb_;
    int w_, h_;
};

}  // namespace

std::vector<LayoutFinding> DrawnLayout::Check(Renderer& renderer, LayoutCheck::Options options) {
    std::vector<uint32_t> argb;
    SceneDrawer* drawer = renderer.DrawWithoutText(argb);
    if (!drawer) return LayoutCheck::Run(options);
    FontMetrics metrics(drawer->text());
    PixelBackdrop backdrop(std::move(argb), Screen::width(), Screen::height());
    options.metrics = drawer->text().hasFont() ? &metrics : nullptr;
    options.backdrop = &backdrop;
    return LayoutCheck::Run(options);
}

}  // namespace eng
