// A copy of the shipped tables in a folder of its own, with the game's resources pointed at it and an
// in-memory store current, so a test can break one table and build the Model from it. Everything is put back,
// and the folder removed, when it goes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PrefStore.h"

namespace testfiles {

class DataCopy {
  public:
    // Copies `assetsDir`/Data to a new temporary folder named `prefix` and the process id.
    DataCopy(const std::string& assetsDir, const std::string& prefix);
    ~DataCopy();
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    const std::filesystem::path root;  // holds Data/

  private:
    std::string previousRoot;
    std::unique_ptr<eng::PrefStore> store;
};

}  // namespace testfiles
