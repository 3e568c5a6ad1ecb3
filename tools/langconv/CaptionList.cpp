// captionlist: lists the fixed captions of every UI template and of the game code, for the conversion to other
// scripts.
//   captionlist --templates <authored Prefab folder> [--sources <code folder>]... --out <list file>
// A template caption is the "text" of a "text" component, wherever it is written (a node, a "set" override, a
// repeated node); a code caption is the literal of a call Captions::Shown("..."). The list is a JSON array, one caption a line, sorted and each once, so that a converter working line by
// line keeps the lines paired (engine/ui/Captions.h reads both lists).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Collect(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "text" && value.is_object()) {
                auto it = value.find("text");
                if (it != value.end() && it->is_string() && !it->get<std::string>().empty())
                    out.insert(it->get<std::string>());
            }
            Collect(value, out);
        }
    } else if (node.is_array()) {
        for (const auto& item : node) Collect(item, out);
    }
}

// The literals of Captions::Shown("...") calls in one source file.
void CollectCode(const std::string& text, std::set<std::string>& out) {
    static const std::regex call(R"re(Captions::Shown\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
        // The escapes a caption uses (\n, \", \\) read the same in C++ and JSON.
        const std::string caption = nlohmann::json::parse("\"" + (*it)[1].str() + "\"").get<std::string>();
        if (!caption.empty()) out.insert(caption);
    }
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string templates, out;
    std::vector<std::string> sources;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--templates")
            templates = argv[i + 1];
        else if (a == "--sources")
            sources.push_back(argv[i + 1]);
        else if (a == "--out")
            out = argv[i + 1];
    }
    if (templates.empty() || out.empty()) {
        std::fprintf(stderr, "usage: captionlist --templates DIR --out FILE\n");
        return 1;
    }
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(templates, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        std::fprintf(stderr, "captionlist: %s: %s\n", templates.c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    std::set<std::string> captions;
    for (const fs::path& f : files) {
        try {
            Collect(nlohmann::json::parse(ReadAll(f)), captions);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "captionlist: %s: %s\n", f.string().c_str(), e.what());
            return 1;
        }
    }
    for (const std::string& dir : sources) {
        std::vector<fs::path> code;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                code.push_back(e.path());
        if (ec) {
            std::fprintf(stderr, "captionlist: %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
        std::sort(code.begin(), code.end());
        try {
            for (const fs::path& f : code) CollectCode(ReadAll(f), captions);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "captionlist: %s: %s\n", dir.c_str(), e.what());
            return 1;
        }
    }
    fs::create_directories(fs::path(out).parent_path(), ec);
    std::ofstream o(out, std::ios::binary);
    o << "[";
    bool first = true;
    for (const std::string& c : captions) {
        o << (first ? "\n" : ",\n") << nlohmann::json(c).dump(-1, ' ', false);
        first = false;
    }
    o << "\n]\n";
    if (!o) {
        std::fprintf(stderr, "captionlist: %s cannot be written\n", out.c_str());
        return 1;
    }
    return 0;
}
