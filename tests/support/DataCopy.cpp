/*
 * The constructor redirects process-wide state that the destructor puts back, so only one instance
 * should live at a time.
 */
#include "tests/support/DataCopy.h"

#include <unistd.h>

#include "engine/res/Resources.h"
#include "framework/foundations/Model.h"

namespace fs = std::filesystem;

namespace testfiles {

DataCopy::DataCopy(const std::string& assetsDir, const std::string& prefix)
    : root(fs::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
    // The copy below has no overwrite option and would throw on files left by an earlier process
    // with the same id.
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(assetsDir) / "Data", root / "Data", fs::copy_options::recursive);
    previousRoot = eng::Resources::Root();
    eng::Resources::SetRoot(root.string());
    store = eng::PrefStore::InMemory();
    eng::PrefStore::SetCurrent(store.get());
}

DataCopy::~DataCopy() {
    // Released first, while the store and tables still exist.
    Model::Release();
    eng::PrefStore::SetCurrent(nullptr);
    eng::Resources::SetRoot(previousRoot);
    fs::remove_all(root);
}

}  // namespace testfiles
