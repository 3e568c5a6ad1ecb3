/*
 * Turns the words of the command line into an AppOptions and works out the fallback paths. Parse
 * walks the words once from left to right; an option with a value takes the next word through
 * Need, which moves the shared index, and the number conversions accept a word only as a whole.
 * The first mistake throws an OptionError, so a caller gets a complete result or none. Paths that
 * were not given stay empty, and GameApp then asks for the default save file and asset folder
 * itself.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// Leaves i on the value, so the loop's own ++i goes on behind it. The next word is taken whatever
// it looks like, which is how "--seconds -1" gets as far as the range check.
std::string Need(const std::vector<std::string>& args, size_t& i) {
    if (i + 1 >= args.size()) throw OptionError(args[i] + " needs a value");
    return args[++i];
}

double Number(const std::string& opt, const std::string& v) {
    double out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // from_chars stops at the first character it cannot use, so "12x" gives 12 with p on the x;
    // comparing p with the end refuses it. It also reads "inf" and "nan", hence isfinite.
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(out))
        throw OptionError(opt + " expects a number, not \"" + v + "\"");
    return out;
}

int64_t Whole(const std::string& opt, const std::string& v) {
    int64_t out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // "1.5" stops at the dot and is refused; a value beyond int64_t sets ec.
    if (ec != std::errc() || p != v.data() + v.size())
        throw OptionError(opt + " expects a whole number, not \"" + v + "\"");
    return out;
}

}  // namespace

const char* AppOptions::Usage() {
    return "usage: idlegame [options]\n"
           "  --headless                 no window, no audio device; frames as fast as possible with a fixed "
           "step\n"
           "  --dt S                     fixed frame step in seconds (default 1/60 when headless)\n"
           "  --frames N                 run N frames, then quit as a closed window does\n"
           "  --seconds S                run S seconds of game time, then quit\n"
           "  --save FILE                the save file (default $XDG_DATA_HOME/idlegame/save.db)\n"
           "  --assets DIR               the asset root (default: the built assets next to the executable)\n"
           "  --clock \"YYYY-MM-DD HH:MM:SS\"  the device's local clock at start\n"
           "  --lang zh-Hans|zh-Hant|en  the device language (default: the system locale)\n"
           "  --device WxH@DPI           the simulated device (default 1080x1920@440)\n"
           "  --seed N                   the random seed\n"
           "  --ads fill|nofill|noreward how the local ad service answers\n"
           "  --events FILE              analytics and attribution calls as JSON lines\n"
           "  --script FILE              a player script (wait, tap, tapxy, drag, pause, resume, away, shot, "
           "check, quit)\n"
           "  --layout-check             every shot of the script also runs the layout check\n"
           "  --shot FILE                a PNG of the last frame\n"
           "  --dev-give-money           show the developer's gold-and-diamonds button\n";
}

// args must not hold the program name, which would be refused as an unknown option. When an option
// with a value is repeated, the later value wins.
AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        // a refers to the option's own word, not to position i, so messages still name the option
        // after Need has moved i.
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--dt") {
            const double v = Number(a, Need(args, i));
            if (!(v > 0) || v > 1) throw OptionError("--dt must be above 0 and at most 1 second");
            o.dt = static_cast<float>(v);
        } else if (a == "--frames") {
            const int64_t v = Whole(a, Need(args, i));
            if (v < 0) throw OptionError("--frames must not be negative");
            o.frames = v;
        } else if (a == "--seconds") {
            const double v = Number(a, Need(args, i));
            if (v < 0) throw OptionError("--seconds must not be negative");
            o.seconds = v;
        } else if (a == "--save") {
            o.savePath = Need(args, i);
        } else if (a == "--assets") {
            o.assetsDir = Need(args, i);
        } else if (a == "--clock") {
            const std::string v = Need(args, i);
            auto t = eng::DateTime::Parse(v);
            if (!t || !t->IsValid())
                throw OptionError("--clock expects \"YYYY-MM-DD HH:MM:SS\", not \"" + v + "\"");
            o.clock = *t;
        } else if (a == "--lang") {
            const std::string v = Need(args, i);
            if (v == "zh-Hans")
                o.language = eng::SystemLanguage::ChineseSimplified;
            else if (v == "zh-Hant")
                o.language = eng::SystemLanguage::ChineseTraditional;
            else if (v == "en")
                o.language = eng::SystemLanguage::English;
            else
                throw OptionError("--lang expects zh-Hans, zh-Hant or en, not \"" + v + "\"");
        } else if (a == "--device") {
            const std::string v = Need(args, i);
            const size_t x = v.find('x'), at = v.find('@');
            if (x == std::string::npos) throw OptionError("--device expects WxH@DPI, not \"" + v + "\"");
            const std::string w = v.substr(0, x);
            // "1080x1920@440" has x = 4 and at = 9, so the height is the 4 characters from 5:
            // "1920". Without an '@' it runs to the end and the dpi keeps its default. An '@'
            // before the 'x' lands in the width, which Whole refuses.
            const std::string h = v.substr(x + 1, at == std::string::npos ? std::string::npos : at - x - 1);
            const int64_t wi = Whole(a, w), hi = Whole(a, h);
            // The upper bound also keeps the casts to int below from losing anything.
            if (wi < 1 || hi < 1 || wi > 16384 || hi > 16384)
                throw OptionError("--device sizes must be 1 to 16384 pixels, not \"" + v + "\"");
            o.deviceWidth = static_cast<int>(wi);
            o.deviceHeight = static_cast<int>(hi);
            if (at != std::string::npos) {
                const double dpi = Number(a, v.substr(at + 1));
                if (dpi < 0) throw OptionError("--device dpi must not be negative");
                o.deviceDpi = static_cast<float>(dpi);
            }
        } else if (a == "--seed") {
            const std::string v = Need(args, i);
            uint64_t s = 0;
            // Read as unsigned rather than through Whole, so seeds above the int64_t range fit and
            // a minus sign is refused.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            if (ec != std::errc() || p != v.data() + v.size())
                throw OptionError("--seed expects a whole number, not \"" + v + "\"");
            o.seed = s;
        } else if (a == "--ads") {
            o.ads = Need(args, i);
            if (o.ads != "fill" && o.ads != "nofill" && o.ads != "noreward")
                throw OptionError("--ads expects fill, nofill or noreward, not \"" + o.ads + "\"");
        } else if (a == "--events") {
            o.eventsPath = Need(args, i);
        } else if (a == "--script") {
            o.scriptPath = Need(args, i);
        } else if (a == "--shot") {
            o.shotPath = Need(args, i);
        } else if (a == "--layout-check") {
            o.layoutCheck = true;
        } else if (a == "--dev-give-money") {
            o.devGiveMoney = true;
        } else {
            throw OptionError("unknown option \"" + a + "\" (see --help)");
        }
    }
    // Checked after the loop, so the order of the two does not matter. It tests presence, not
    // value: "--frames 0 --seconds 5" is refused too.
    if (o.frames && o.seconds) throw OptionError("--frames and --seconds cannot both be given");
    return o;
}

std::string AppOptions::DefaultSavePath() {
    namespace fs = std::filesystem;
    // An empty variable counts as unset; otherwise the path would become the relative
    // "idlegame/save.db".
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return (fs::path(x) / "idlegame" / "save.db").string();
    if (const char* h = std::getenv("HOME"); h && *h)
        return (fs::path(h) / ".local" / "share" / "idlegame" / "save.db").string();
    return "save.db";
}

std::string AppOptions::DefaultAssetsDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A link that cannot be read is reported in ec instead of thrown. Taking the parent twice
    // drops the file name and its folder: /x/app/idlegame gives /x/assets.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return (exe.parent_path().parent_path() / "assets").string();
    return "assets";
}

const char* AppOptions::LanguageTag(eng::SystemLanguage language) {
    switch (language) {
        case eng::SystemLanguage::ChineseSimplified:
            return "zh-Hans";
        case eng::SystemLanguage::ChineseTraditional:
            return "zh-Hant";
        default:
            return "en";
    }
}
