#pragma once
// An asset root of its own for one test: files are written into a fresh temporary folder that becomes the
// resource root, and the previous root comes back afterwards. Each folder has a new name, so no cache of an
// earlier test can answer for it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/res/Resources.h"

namespace testassets {

class TempAssets {
  public:
    TempAssets() : previous_(eng::Resources::Root()) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("idle_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::Resources::SetRoot(dir_.string());
    }
    ~TempAssets() {
        eng::Resources::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes <root>/<path>.json.
    void Json(const std::string& path, const std::string& text) const {
        auto file = dir_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

  private:
    std::string previous_;
    std::filesystem::path dir_;
};

}  // namespace testassets
