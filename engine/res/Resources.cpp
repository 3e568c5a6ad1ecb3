/*
 * Maps resource paths to files below one process-wide asset root and reads them whole. Loading and
 * existence checks go through FilePath, which checks the path before the disk is touched, so a
 * refused path throws even from TryLoadText and Exists. LoadText and TryLoadText share ReadFile
 * and differ in how they report a file that cannot be read: an exception or nullopt.
 */
#include "engine/res/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

std::string& RootStorage() {
    static std::string root = "assets";
    return root;
}

// A resource path names a file below the asset root and nothing else: no absolute paths, no ".." steps out.
void CheckResourcePath(std::string_view path) {
    // Stays null while the path is acceptable; otherwise it holds the first reason found, which
    // ends up in the exception text.
    const char* why = nullptr;
    if (path.empty()) {
        why = "it is empty";
    } else if (path.front() == '/') {
        why = "it starts with '/'";
    } else if (path.find('\\') != std::string_view::npos) {
        why = "it holds a backslash";
    } else if (path.find('\0') != std::string_view::npos) {
        why = "it holds a NUL byte";
    } else {
        size_t start = 0;
        // Walks the segments between slashes. For "a/.." the first round sees "a", the second
        // starts at 2, sees ".." and stops. At the last segment end is the path size, so start
        // moves past it and the loop ends.
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            // Compares whole segments, so a name such as "a..b" is accepted.
            if (path.substr(start, end - start) == "..") {
                why = "it holds a \"..\" segment";
                break;
            }
            start = end + 1;
        }
    }
    if (why) {
        throw ResourceError("invalid resource path \"" + std::string(path) + "\": " + why +
                            " (resource paths are relative to the asset root)");
    }
}

bool IsFile(const std::string& file) {
    // With an error_code the check returns false on a file system error instead of throwing, so
    // such a path counts as no file.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

std::optional<std::string> ReadFile(const std::string& file) {
    if (!IsFile(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream, not the output one: inserting an empty buffer sets the fail bit on
    // text, yet an empty file is a valid result and gives "".
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

}  // namespace

void Resources::SetRoot(std::string root) {
    RootStorage() = std::move(root);
}

const std::string& Resources::Root() {
    return RootStorage();
}

std::string Resources::FilePath(std::string_view resourcePath, std::string_view extension) {
    CheckResourcePath(resourcePath);
    // The explicit length 3 keeps the NUL in the searched set; built from the bare literal, the
    // view would end before it.
    if (extension.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        throw ResourceError("invalid resource extension \"" + std::string(extension) + "\" for \"" +
                            std::string(resourcePath) + "\": an extension holds no path separator");
    }
    const std::string& root = Root();
    std::string file;
    file.reserve(root.size() + resourcePath.size() + extension.size() + 1);
    file += root;
    // Adds a slash only where one is needed: "assets" and "assets/" both lead to
    // "assets/Data/upgrade.json". An empty root gets none, since a leading slash would make the
    // path absolute.
    if (!file.empty() && file.back() != '/') file += '/';
    file += resourcePath;
    file += extension;
    return file;
}

std::string Resources::LoadText(std::string_view path, std::string_view extension) {
    const std::string file = FilePath(path, extension);
    std::optional<std::string> text = ReadFile(file);
    if (!text) {
        throw ResourceError("resource not found: " + std::string(path) + " (looked for " + file + ")");
    }
    return std::move(*text);
}

std::optional<std::string> Resources::TryLoadText(std::string_view path, std::string_view extension) {
    return ReadFile(FilePath(path, extension));
}

bool Resources::Exists(std::string_view path, std::string_view extension) {
    return IsFile(FilePath(path, extension));
}

}  // namespace eng
