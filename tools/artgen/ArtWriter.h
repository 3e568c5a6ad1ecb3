#pragma once
// Writes everything an art plan asks for under the output root (the build's asset folder, never the source):
//   atlases      <atlas>_<page>.png pages and <atlas>.json metadata (engine/res/SpriteCatalog.h's format);
//   standalone   <path>.png and <path>.json;
//   skeletons    <path>.json;  sounds <path>.wav;  files <path> unless the source root already has them.
// Files are written only when their bytes change, so a rebuild touches nothing that stayed the same.
#include <string>

#include "tools/artgen/Manifest.h"

struct SDL_Surface;

namespace artgen {

class ArtWriter {
  public:
    ArtWriter(std::string sourceRoot, std::string outRoot, std::string fontPath);
    // Throws std::runtime_error naming what could not be made or written.
    void Write(const ArtPlan& plan);
    int filesWritten() const { return written_; }

  private:
    void WriteBytes(const std::string& relPath, const std::string& bytes);
    void WritePng(const std::string& relPath, SDL_Surface* surface);
    void WriteAtlas(const std::string& atlas, const std::vector<const SpriteSpec*>& sprites);
    void WriteStandalone(const SpriteSpec& s);
    std::string source_, out_, font_;
    int written_ = 0;
};

}  // namespace artgen
