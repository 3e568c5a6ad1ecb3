// artgen: makes the game's placeholder art and sound at build time.
//   artgen --source <authored assets folder> --out <build assets folder> [--font FILE]
// Reads <source>/art/*.json (see Manifest.h) and the tables they name; writes only under --out.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/Product.h"
#include "engine/base/Settings.h"
#include "engine/render/FontFile.h"
#include "tools/artgen/ArtWriter.h"
#include "tools/artgen/Manifest.h"

// Returns 0 when the plan was written and 1 on bad options, a failed SDL_ttf start or an
// exception.
int main(int argc, char** argv) {
    std::string source, out, font;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the word after the option and moves the outer loop's i past it, so the word is not
        // parsed as an option itself. An option that comes last has no value and ends the program.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "artgen: %s needs a value\n", a.c_str());
                std::exit(1);
            }
            return argv[++i];
        };
        if (a == "--source")
            source = value();
        else if (a == "--out")
            out = value();
        else if (a == "--font")
            font = value();
        else {
            std::fprintf(stderr,
                         "artgen: unknown option %s\nusage: artgen --source DIR --out DIR [--font FILE]\n",
                         a.c_str());
            return 1;
        }
    }
    if (source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: artgen --source DIR --out DIR [--font FILE]\n");
        return 1;
    }
    eng::Settings::SetEnvironmentPrefix(Product::Config().environmentPrefix);
    if (font.empty()) font = eng::FontFile::Locate();
    // Not fatal: an empty font path means sprites without labels, and the rest is still made.
    if (font.empty())
        std::fprintf(stderr,
                     "artgen: warning: no CJK font found (fonts-wqy-microhei); labels are left out\n");
    // Fails before IMG_Init runs, so there is nothing to shut down on this path.
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "artgen: SDL_ttf cannot start: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    int code = 0;
    // Exceptions are caught here so that the shutdown calls below still run; the plan and the
    // writer are destroyed at the end of the block, before the libraries close.
    try {
        const artgen::ArtPlan plan = artgen::Manifest::Read(source);
        artgen::ArtWriter writer(source, out, font);
        writer.Write(plan);
        std::printf("artgen: %zu sprites, %zu skeletons, %zu sounds, %zu files; %d written\n",
                    plan.sprites.size(), plan.skeletons.size(), plan.sounds.size(), plan.files.size(),
                    writer.filesWritten());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        code = 1;
    }
    IMG_Quit();
    TTF_Quit();
    return code;
}
