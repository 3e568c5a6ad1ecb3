#pragma once
// Resources by path, mirroring the game's resource paths under one asset root:
//   text "Data/upgrade"      -> <root>/Data/upgrade.json
//   template "Prefab/x"      -> <root>/Prefab/x.json
//   sprite metadata          -> <root>/Atlas/*.json (atlases) and <root>/<path>.json (standalone sprites)
// A missing template or text is an error naming the path; a missing sprite gives none and logs once.
// A resource path is relative: one that starts with '/' or holds a ".." segment is refused with
// ResourceError, so nothing outside the asset root can be read.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

class ResourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Resources {
  public:
    // The asset folder (default "assets", relative to the working folder).
    static void SetRoot(std::string root);
    static const std::string& Root();
    // File path for a resource path and extension ("Data/upgrade", ".json"). Throws ResourceError for a
    // refused path.
    static std::string FilePath(std::string_view resourcePath, std::string_view extension);
    // The text of "<root>/<path>.json" (or with the given extension). Throws ResourceError naming the path.
    static std::string LoadText(std::string_view path, std::string_view extension = ".json");
    static std::optional<std::string> TryLoadText(std::string_view path,
                                                  std::string_view extension = ".json");
    static bool Exists(std::string_view path, std::string_view extension = ".json");
};

}  // namespace eng
