/*
 * Turns an art plan into files under the output root. Write sends each sprite either to a
 * standalone picture or to its atlas, where the drawn surfaces are packed, copied onto pages and
 * described in metadata. Skeletons, sounds and plain files are turned straight into bytes. All of
 * these paths end in WriteBytes, which compares with the file already there and is the one place
 * that counts a write.
 */
#include "tools/artgen/ArtWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tools/artgen/AtlasPacker.h"
#include "tools/artgen/Recipe.h"
#include "tools/artgen/SkeletonMaker.h"
#include "tools/artgen/SoundSynth.h"

namespace artgen {
namespace fs = std::filesystem;
using J = nlohmann::ordered_json;

namespace {

// Owning surfaces through this deleter frees them also when a later sprite or page throws.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Takes ownership of what Recipe::Draw returns. Both callers pass the border in as zeros and read
// it after the call.
SurfacePtr MakeSprite(const SpriteSpec& s, const std::string& font, std::array<float, 4>& border) {
    SurfacePtr p(Recipe::Draw(s, font, border));
    if (!p)
        throw std::runtime_error(s.origin + ": the sprite \"" + s.name +
                                 "\" cannot be drawn: " + SDL_GetError());
    return p;
}

J Border(const std::array<float, 4>& b) {
    return J::array({b[0], b[1], b[2], b[3]});
}

// Four exact zeros mean no border, and the metadata then leaves the key out.
bool HasBorder(const std::array<float, 4>& b) {
    return b[0] != 0 || b[1] != 0 || b[2] != 0 || b[3] != 0;
}

}  // namespace

ArtWriter::ArtWriter(std::string sourceRoot, std::string outRoot, std::string fontPath)
    : source_(std::move(sourceRoot)), out_(std::move(outRoot)), font_(std::move(fontPath)) {}

void ArtWriter::WriteBytes(const std::string& rel, const std::string& bytes) {
    const fs::path p = fs::path(out_) / rel;
    {
        // The inner scope closes the reader before the same path is opened for writing. A file
        // that does not exist fails to open and falls through to the write.
        std::ifstream in(p, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            if (ss.str() == bytes) return;
        }
    }
    // An error here is not reported by itself: without its folder the file cannot open, and the
    // check after the write throws with the path.
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(p.string() + ": cannot be written");
    ++written_;
}

void ArtWriter::WritePng(const std::string& rel, SDL_Surface* surface) {
    // Encoded beside its place first, so an unchanged picture leaves its file (and its time stamp) alone.
    std::string bytes;
    // The suffix goes after the full name, so "ui_0.png" is encoded as "ui_0.png.tmp" and the
    // finished picture is not touched.
    const fs::path tmp = fs::path(out_) / (rel + ".tmp");
    std::error_code ec;
    fs::create_directories(tmp.parent_path(), ec);
    if (IMG_SavePNG(surface, tmp.string().c_str()) != 0)
        throw std::runtime_error(tmp.string() + ": cannot be written: " + IMG_GetError());
    {
        // The reader must be closed before the removal below, since some platforms refuse to
        // delete an open file.
        std::ifstream in(tmp, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    fs::remove(tmp, ec);
    WriteBytes(rel, bytes);
}

// The index of a sprite in the given list also indexes surfaces, borders, sizes and placed, so
// these must stay in step.
void ArtWriter::WriteAtlas(const std::string& atlas, const std::vector<const SpriteSpec*>& sprites) {
    std::vector<SurfacePtr> surfaces;
    std::vector<std::array<float, 4>> borders(sprites.size());
    std::vector<std::pair<int, int>> sizes;
    for (size_t i = 0; i < sprites.size(); ++i) {
        surfaces.push_back(MakeSprite(*sprites[i], font_, borders[i]));
        sizes.emplace_back(sprites[i]->w, sprites[i]->h);
    }
    std::vector<int> heights, widths;
    const std::vector<PackedRect> placed = AtlasPacker::Pack(sizes, heights, &widths);
    J meta;
    J pages = J::array();
    for (size_t page = 0; page < heights.size(); ++page) {
        // Rounds the height up to a multiple of 4: 101 becomes 104 / 4 * 4 = 104, while 100 stays
        // 100. The width is used as packed.
        const int h = (heights[page] + 3) / 4 * 4;
        SurfacePtr surf(SDL_CreateRGBSurfaceWithFormat(0, widths[page], h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surf) throw std::runtime_error(atlas + ": a page cannot be made: " + SDL_GetError());
        SDL_FillRect(surf.get(), nullptr, 0);
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (placed[i].page != static_cast<int>(page)) continue;
            // Without this the blit would blend by alpha onto the transparent page; the pixels
            // have to be copied as they are, alpha included.
            SDL_SetSurfaceBlendMode(surfaces[i].get(), SDL_BLENDMODE_NONE);
            SDL_Rect dst{placed[i].x, placed[i].y, sprites[i]->w, sprites[i]->h};
            SDL_BlitSurface(surfaces[i].get(), nullptr, surf.get(), &dst);
        }
        const std::string rel = atlas + "_" + std::to_string(page) + ".png";
        WritePng(rel, surf.get());
        pages.push_back(rel);
    }
    meta["pages"] = pages;
    J entries = J::object();
    for (size_t i = 0; i < sprites.size(); ++i) {
        J e{{"page", placed[i].page},
            {"x", placed[i].x},
            {"y", placed[i].y},
            {"w", sprites[i]->w},
            {"h", sprites[i]->h}};
        if (HasBorder(borders[i])) e["border"] = Border(borders[i]);
        // Keyed by name, so a repeated name in one atlas would overwrite the earlier entry;
        // Manifest::Read leaves one sprite per atlas and name.
        entries[sprites[i]->name] = e;
    }
    meta["sprites"] = entries;
    WriteBytes(atlas + ".json", meta.dump(1) + "\n");
}

void ArtWriter::WriteStandalone(const SpriteSpec& s) {
    std::array<float, 4> border{};
    SurfacePtr surf = MakeSprite(s, font_, border);
    WritePng(s.name + ".png", surf.get());
    J meta{{"texture", s.name + ".png"}, {"w", s.w}, {"h", s.h}};
    if (HasBorder(border)) meta["border"] = Border(border);
    WriteBytes(s.name + ".json", meta.dump(1) + "\n");
}

// The atlas lists hold pointers into plan.sprites, which stays unchanged for the whole call.
void ArtWriter::Write(const ArtPlan& plan) {
    std::map<std::string, std::vector<const SpriteSpec*>> atlases;
    for (const SpriteSpec& s : plan.sprites) {
        if (s.atlas.empty())
            WriteStandalone(s);
        else
            atlases[s.atlas].push_back(&s);
    }
    for (auto& [atlas, list] : atlases) WriteAtlas(atlas, list);
    for (const SkeletonSpec& s : plan.skeletons) {
        // For a path without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the
        // whole path is the name.
        const std::string name = s.path.substr(s.path.find_last_of('/') + 1);
        WriteBytes(s.path + ".json", SkeletonMaker::Make(name, s.palette, s.shape).dump(1) + "\n");
    }
    for (const SoundSpec& s : plan.sounds) {
        const std::vector<uint8_t> wav = SoundSynth::Wav(SoundSynth::Make(s.kind, s.seconds));
        WriteBytes(s.path + ".wav", std::string(wav.begin(), wav.end()));
    }
    for (const FileSpec& f : plan.files) {
        std::error_code ec;
        // A failed lookup counts as absent, and the generated content is then written.
        if (fs::exists(fs::path(source_) / f.path, ec)) continue;  // the authored file wins
        WriteBytes(f.path, f.content.dump(1) + "\n");
    }
}

}  // namespace artgen
