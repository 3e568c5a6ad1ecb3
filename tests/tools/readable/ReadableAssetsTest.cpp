// What a player reads is in the player's words and script: no generated picture is labelled with a sprite
// name, an id or a bare number, the stand-in ad names no placement, and every fixed caption of every template
// and every fixed caption the game code sets shows in traditional Chinese on a traditional device (as OpenCC
// converts it) and as written elsewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Product.h"
#include "engine/platform/Device.h"
#include "engine/res/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/ads/AdsController.h"
#include "framework/shell/LoadingPanel.h"
#include "tests/support/GameHarness.h"
#include "tools/artgen/Manifest.h"

namespace fs = std::filesystem;

namespace {

// Serves both as the engine's resource root and as the folder the art manifests are read from.
const fs::path kBuilt = fs::path(IDLE_ASSETS_DIR);

// An internal name rather than a word: snake_case ("head_0", "T_T"), letters then digits ("card3"),
// camelCase or PascalCase ("goldAnim", "FlyBox"), or a bare number.
bool LooksInternal(const std::string& label) {
    // regex_match has to cover the whole label, so "Idle Tycoon" passes because of its space and
    // "×2" because of its sign. A single plain word such as "shop" passes too; the sprite-name set
    // in the label test catches those that are names.
    static const std::regex id(
        "[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+|[A-Za-z]+[0-9]+|[a-z]+[A-Z][A-Za-z0-9]*|[A-Z][a-z]+[A-Z][A-Za-"
        "z0-9]*|"
        "[0-9]+");
    return std::regex_match(label, id);
}

TEST(ReadableArt, TheRuleTellsNamesFromWords) {
    struct Case {
        const char* label;
        bool internal;
    };
    // The false rows mark the edges of the rule: "AD" is all capitals without a digit, and "^_^"
    // has an underscore but no letters around it.
    const Case cases[] = {{"head_0", true}, {"achiv_10", true},    {"T_T", true},       {"task_unlock", true},
                          {"FlyBox", true}, {"goldAnim", true},    {"card3", true},     {"10", true},
                          {"0", true},      {"面", false},         {"收益翻倍", false}, {"AD", false},
                          {"VS", false},    {"+", false},          {"×2", false},       {"^_^", false},
                          {"?", false},     {"Idle Tycoon", false}};
    for (const Case& c : cases) EXPECT_EQ(LooksInternal(c.label), c.internal) << c.label;
}

TEST(ReadableArt, NoGeneratedLabelIsASpriteNameAnIdOrABareNumber) {
    const artgen::ArtPlan plan = artgen::Manifest::Read(kBuilt.string());
    // Filled in a pass of its own, because a label may repeat the name of a sprite that comes
    // later in the plan.
    std::set<std::string> names;
    for (const artgen::SpriteSpec& s : plan.sprites) {
        names.insert(s.name);
        // Adds the last part of a path, "English" for "Logo/English". Without a slash find_last_of
        // gives npos, and npos + 1 wraps to 0, so the whole name is inserted again, which a set
        // ignores.
        names.insert(s.name.substr(s.name.find_last_of('/') + 1));
    }
    int labelled = 0;
    for (const artgen::SpriteSpec& s : plan.sprites) {
        if (s.label.empty()) continue;
        ++labelled;
        EXPECT_FALSE(names.count(s.label)) << s.origin << ": " << s.name << " is labelled with a sprite name";
        EXPECT_FALSE(LooksInternal(s.label))
            << s.origin << ": " << s.name << " is labelled \"" << s.label << "\"";
    }
    // Without this count a plan with no labels at all would pass unchecked.
    EXPECT_GT(labelled, 0);
}

TEST(ReadableArt, EveryAdPlacementHasWordsOnTheStandInCard) {
    const auto& words = Product::Config().adTexts.placements;
    using Pos = AdsController::AdPos;
    // The list is written out by hand: a placement added to the enum is not tested until it is
    // added here.
    for (Pos pos : {Pos::UnlockProfit, Pos::FlyBox, Pos::Transmigration, Pos::TransmigrationCD, Pos::Wheel,
                    Pos::NormalBox, Pos::Offline, Pos::Online}) {
        const std::string name = AdsController::PosName(pos);
        auto it = words.find(name);
        ASSERT_NE(it, words.end()) << name << " has no words";
        EXPECT_FALSE(LooksInternal(it->second)) << name;
    }
}

// Every text of the templates with a Chinese character in it, wherever it is written, except the values that
// name sprites, materials, figures, templates and nodes.
bool HasHan(const std::string& s) {
    // U+3400..U+9FFF: three-byte UTF-8 from E3 90 80 to E9 BF BF.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        // Plain char may be signed, and then bytes from 0x80 up would be negative and never match
        // the ranges below.
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        // "面" is E9 9D A2 and matches on its first byte; the full stop "。" is E3 80 82 and does
        // not, as its second byte is below 0x90. Continuation bytes lie in 80 to BF, so testing at
        // each byte offset cannot mistake one for a lead byte.
        if ((a == 0xE3 && b >= 0x90) || (a >= 0xE4 && a <= 0xE9)) return true;
    }
    return false;
}

void CollectCaptions(const nlohmann::json& node, const std::string& key, std::set<std::string>& out) {
    // The key is tested before descending, so everything nested below one of these names is
    // skipped as well.
    static const std::set<std::string> names{"sprite", "material", "skeletonData", "settings", "use", "name"};
    if (node.is_object()) {
        for (const auto& [k, v] : node.items())
            if (!names.count(k)) CollectCaptions(v, k, out);
    } else if (node.is_array()) {
        for (const auto& v : node) CollectCaptions(v, key, out);
    } else if (node.is_string() && HasHan(node.get<std::string>())) {
        out.insert(node.get<std::string>());
    }
}

// Every template caption, and the literal of every Captions::Shown("...") in the game's code.
std::vector<std::string> AllCaptions() {
    // A set, so a caption used in several places is converted and compared once.
    std::set<std::string> out;
    // Group 1 is the literal as written in the source, escapes included. Only a call whose whole
    // argument is one string literal matches; one that passes a variable is not collected.
    static const std::regex call(R"re(Captions::Shown\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
    for (const char* dir : {"framework", "economy", "battles", "goals", "tutorial", "game", "app"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(IDLE_SOURCE_DIR) / dir)) {
            if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
            std::ifstream in(e.path());
            std::ostringstream text;
            text << in.rdbuf();
            const std::string code = text.str();
            for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator();
                 ++it)
                out.insert(nlohmann::json::parse("\"" + (*it)[1].str() + "\"").get<std::string>());
        }
    for (const auto& e : fs::recursive_directory_iterator(kBuilt / "Prefab")) {
        if (!e.is_regular_file() || e.path().extension() != ".json" || e.path().stem() == "Styles") continue;
        std::ifstream in(e.path());
        CollectCaptions(nlohmann::json::parse(in), "", out);
    }
    return {out.begin(), out.end()};
}

// OpenCC's traditional (Taiwan) form of each text, run once over all of them.
std::vector<std::string> Traditional(const std::vector<std::string>& texts) {
    const fs::path dir = fs::temp_directory_path() / ("readable_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The block closes the file, so its text is written out before OpenCC starts.
        std::ofstream o(dir / "in.txt");
        // Each text goes out as a JSON string on one line. A line break inside a caption becomes
        // \n, so line k of the output still belongs to text k.
        for (const std::string& t : texts) o << nlohmann::json(t).dump() << "\n";
    }
    // s2twp also swaps in Taiwanese wording, so a result can differ from its source in whole words
    // and not just in characters.
    const std::string cmd = std::string("'") + OPENCC_EXE + "' -c s2twp.json -i '" +
                            (dir / "in.txt").string() + "' -o '" + (dir / "out.txt").string() + "'";
    // ASSERT cannot be used in a function that returns a value. After a failed run the result
    // comes back short, and the size checks in the callers stop the test.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<std::string> out;
    std::ifstream in(dir / "out.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line).get<std::string>());
    fs::remove_all(dir);
    return out;
}

class ReadableCaptions : public ::testing::Test {
  protected:
    void SetUp() override { eng::Resources::SetRoot(kBuilt.string()); }
    // The caption table and the device language are shared by the process; without the resets a
    // traditional device would carry over into later tests.
    void TearDown() override {
        eng::Captions::Reset();
        eng::Device::Reset();
    }
};

TEST_F(ReadableCaptions, EachDeviceShowsEveryFixedCaptionInTheScriptOfItsLanguageTable) {
    const std::vector<std::string> captions = AllCaptions();
    const std::vector<std::string> converted = Traditional(captions);
    // The two lists are paired by index below, so a missing line would compare each later caption
    // with the wrong text.
    ASSERT_EQ(converted.size(), captions.size());
    ASSERT_GT(captions.size(), 0u);
    struct Case {
        eng::SystemLanguage device;
        bool traditional;
    };
    // Traditional comes first on purpose of coverage: the two later cases then also show that
    // choosing captions again drops the table set before.
    for (const Case& c :
         {Case{eng::SystemLanguage::ChineseTraditional, true},
          Case{eng::SystemLanguage::ChineseSimplified, false}, Case{eng::SystemLanguage::English, false}}) {
        // The language has to be set first, since UseDeviceCaptions chooses by it.
        eng::Device::SetSystemLanguage(c.device);
        LoadingPanel::UseDeviceCaptions();
        for (size_t i = 0; i < captions.size(); ++i)
            EXPECT_EQ(eng::Captions::Shown(captions[i]), c.traditional ? converted[i] : captions[i])
                << eng::Device::LanguageName(c.device) << ": \"" << captions[i] << "\"";
    }
}

TEST_F(ReadableCaptions, ATraditionalDeviceReadsTraditionalOnTheLoadingScreenAndTheTabs) {
    // Index 0 is the loading tip; 1 to 5 follow the order of `tabs` below, which is why the loop
    // reads traditional[k + 1].
    const std::vector<std::string> written = {"正在加载……", "商店", "礼物", "关卡", "转生", "成就"};
    const std::vector<std::string> traditional = Traditional(written);
    ASSERT_EQ(traditional.size(), written.size());
    // Proves that the conversion changes the tip, so the comparison below cannot pass with the
    // simplified text.
    EXPECT_NE(traditional[0], written[0]);
    eng::Device::SetSystemLanguage(eng::SystemLanguage::ChineseTraditional);
    LoadingPanel::UseDeviceCaptions();
    {
        // A bare engine with one scene that shows just the loading panel, using the captions
        // chosen above. The enclosing block ends it before the full game boots.
        eng::Harness h([](eng::Engine& engine) {
            engine.RegisterScene(0, "Loading", [](eng::Scene&) {
                eng::Templates::Instantiate("Prefab/loadingPanel", nullptr);
            });
            engine.LoadScene(0);
        });
        EXPECT_EQ(h.Text("loadingPanel(Clone)/tip"), traditional[0]);
    }
    GameHarnessOptions options;
    options.engine.language = eng::SystemLanguage::ChineseTraditional;
    GameHarness game(options);
    ASSERT_TRUE(game.RunToGameScene());
    const char* tabs[] = {"shop", "gift", "level", "transmigration", "achievement"};
    for (size_t k = 0; k < std::size(tabs); ++k)
        EXPECT_EQ(game.harness().Text(std::string("Canvas/gamePanel(Clone)/bottom/") + tabs[k] + "/label"),
                  traditional[k + 1])
            << tabs[k];
}

}  // namespace
