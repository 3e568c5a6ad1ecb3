#include "engine/render/FontFile.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Settings.h"

namespace eng {
namespace {

bool IsFile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string FromFontconfig() {
    FILE* f = popen("fc-match -f '%{file}' 'WenQuanYi Micro Hei' 2>/dev/null", "r");
    if (!f) return "";
    std::string out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
    // fc-match always answers with some font; only the one we asked for keeps CJK text looking as designed.
    if (out.find("wqy-microhei") == std::string::npos) return "";
    return out;
}

}  // namespace

std::string FontFile::Locate() {
    if (!Settings::Get(kSetting)) Settings::LoadEnvironment({kSetting});
    if (auto p = Settings::Get(kSetting); p && IsFile(*p)) return *p;
    if (std::string p = FromFontconfig(); IsFile(p)) return p;
    if (IsFile(kDebianPath)) return kDebianPath;
    return "";
}

}  // namespace eng
