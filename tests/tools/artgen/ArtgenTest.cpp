/*
 * Checks the asset generator from both sides: as a child process whose output tree is read back
 * from disk, and as a library, by calling its manifest reader and atlas packer directly. The
 * process tests and the manifest tests write into temporary folders that they create and remove.
 * The fixture tests write nothing: they point the engine's resource root at the folder the build
 * filled and load through the engine's own catalogues, taking many of the names to look for from
 * the source data tables.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/anim/SkeletonData.h"
#include "engine/res/MaterialCatalog.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteCatalog.h"
#include "tools/artgen/AtlasPacker.h"
#include "tools/artgen/Manifest.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, with no error here; the callers notice,
// since JSON parsing throws on empty text and the sound check wants a minimum size.
std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Keys are paths relative to `root`, so trees in two different folders can be compared entry by
// entry. Empty folders leave no trace in the map.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = Read(e.path());
    return out;
}

// The process id keeps test processes running side by side apart. Within one process the same name
// gives the same folder, emptied first, so two folders in use together need different names.
fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("artgen_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Returns the raw status of std::system: 0 is success, anything else is not the plain exit code,
// so compare it with 0 and nothing more.
int RunArtgen(const fs::path& source, const fs::path& out) {
    const std::string cmd = std::string(ARTGEN_EXE) + " --source '" + source.string() + "' --out '" +
                            out.string() + "' > /dev/null 2>&1";
    return std::system(cmd.c_str());
}

const fs::path kSource = fs::path(IDLE_SOURCE_DIR) / "assets";

// The build's own asset folder, where the build ran the generator.
const fs::path kBuilt = fs::path(IDLE_ASSETS_DIR);

TEST(Artgen, TheSameInputGivesTheSameBytes) {
    const fs::path first = TempDir("once"), second = TempDir("again");
    ASSERT_EQ(RunArtgen(kSource, first), 0);
    ASSERT_EQ(RunArtgen(kSource, second), 0);
    const auto a = Tree(first), b = Tree(second);
    // Two empty trees would compare equal, so a generator that wrote nothing has to fail here.
    ASSERT_FALSE(a.empty());
    // Equal counts, together with each path of the first run being found in the second, prove that
    // both runs wrote the same set of files.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a) {
        auto it = b.find(path);
        ASSERT_NE(it, b.end()) << path;
        // Compared inside EXPECT_TRUE so that a mismatch prints the path and not the bytes of two
        // binary files.
        EXPECT_TRUE(it->second == bytes) << path << " differs between two runs";
    }
    fs::remove_all(first);
    fs::remove_all(second);
}

// The resource root is shared by the whole process, so it is saved before each test and put back
// after it; otherwise later tests would load from this folder.
class GeneratedAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = eng::Resources::Root();
        eng::Resources::SetRoot(kBuilt.string());
    }
    void TearDown() override { eng::Resources::SetRoot(saved_); }
    std::string saved_;
};

// `table` is a path under the source assets without its extension, such as "Data/upgrade". The
// names come from the source tables and are then looked up in the built folder.
std::vector<std::string> Column(const std::string& table, const std::string& field) {
    const nlohmann::json rows = nlohmann::json::parse(Read(kSource / (table + ".json")));
    return artgen::Manifest::TableValues(rows, field);
}

TEST_F(GeneratedAssets, EveryPictureAndFigureATableNamesExists) {
    for (const char* field : {"skeleton", "debut"})
        for (const std::string& name : Column("Data/upgrade", field)) {
            auto data = eng::SkeletonData::Load("SkeletonData/Role/" + name);
            for (const char* anim : {"huxi", "walk", "do", "down", "win", "animation"})
                EXPECT_NE(data->FindAnimation(anim), nullptr) << name << " " << anim;
        }
    for (const std::string& name : Column("Data/monster", "skeleton"))
        EXPECT_NO_THROW(eng::SkeletonData::Load("SkeletonData/Role/" + name)) << name;
    for (const char* field : {"chapterMap", "levelMap"})
        for (const std::string& name : Column("Data/chapter", field)) {
            // A catalogue entry can exist while its picture file does not, so the texture it
            // points to is checked on disk as well.
            eng::SpritePtr s = eng::SpriteCatalog::LoadSprite("ChapterMap/" + name);
            ASSERT_TRUE(s) << name;
            EXPECT_TRUE(fs::is_regular_file(kBuilt / s->texture)) << s->texture;
        }
    for (const std::string& name : Column("Data/wanted", "pic"))
        EXPECT_TRUE(eng::SpriteCatalog::GetAtlasSprite("Atlas/role", name)) << name;
    for (const std::string& name : Column("Data/achiv", "pic"))
        EXPECT_TRUE(eng::SpriteCatalog::GetAtlasSprite("Atlas/otherSprite", name)) << name;
    for (const std::string& id : Column("Data/item", "character"))
        EXPECT_TRUE(eng::SpriteCatalog::GetAtlasSprite("Atlas/sprite", "card" + id)) << id;
}

TEST_F(GeneratedAssets, NamedSpritesSoundsAndMaterialsExist) {
    for (const char* name :
         {"主城背景", "主城背景夜晚", "云", "星星", "紫色卡框", "卡框", "att_0", "att_4", "goldAnim"})
        EXPECT_TRUE(eng::SpriteCatalog::GetAtlasSprite("Atlas/sprite", name)) << name;
    eng::SpritePtr frame = eng::SpriteCatalog::GetAtlasSprite("Atlas/sprite", "紫色卡框");
    ASSERT_TRUE(frame);
    EXPECT_GT(frame->border[0], 0) << "frames are nine-sliced";
    for (const char* logo : {"Logo/Chinese", "Logo/ChineseTraditional", "Logo/English"})
        EXPECT_TRUE(eng::SpriteCatalog::LoadSprite(logo)) << logo;
    for (const char* clip : {"Music/bgm", "Music/victory", "Music/defeat"}) {
        const std::string wav = Read(kBuilt / (std::string(clip) + ".wav"));
        // A plain PCM WAV header takes 44 bytes, so a larger file has samples after it. Stopping
        // here also keeps the substr calls below within the string.
        ASSERT_GT(wav.size(), 44u) << clip;
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        // Bytes 4 to 7 hold the RIFF chunk size, which changes with the length of the sound, so
        // they are skipped.
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    }
    eng::MaterialPtr gray = eng::MaterialCatalog::Load("Material/UIGray");
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->shader, "gray");
}

TEST(Artgen, AtlasPagesHoldEverySpriteWithoutOverlap) {
    std::vector<std::pair<int, int>> sizes{{1080, 1920}, {1080, 1920}, {600, 300}, {64, 64}, {2048, 10}};
    // Widths run from 30 to 79 and heights from 20 to 109, a fixed mix that is the same on each
    // run.
    for (int i = 0; i < 200; ++i) sizes.push_back({30 + i % 50, 20 + (i * 7) % 90});
    std::vector<int> heights;
    const auto placed = artgen::AtlasPacker::Pack(sizes, heights);
    ASSERT_EQ(placed.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_LE(placed[i].x + sizes[i].first, artgen::AtlasPacker::kPageSize);
        EXPECT_LE(placed[i].y + sizes[i].second, heights[placed[i].page]);
        for (size_t j = 0; j < i; ++j) {
            if (placed[i].page != placed[j].page) continue;
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching edges pass, so this does not check the gap between sprites.
            const bool apart =
                placed[i].x + sizes[i].first <= placed[j].x || placed[j].x + sizes[j].first <= placed[i].x ||
                placed[i].y + sizes[i].second <= placed[j].y || placed[j].y + sizes[j].second <= placed[i].y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    // Larger than a page: a page of its own, just its size, after the shared pages; a shared page is as wide
    // as its sprites reach (64, the gap, 32).
    std::vector<int> widths;
    const auto big =
        artgen::AtlasPacker::Pack({{64, 64}, {1600, 2600}, {32, 32}, {2049, 10}}, heights, &widths);
    // The 64 and 32 squares share page 0, which is 64 high and 64 + 2 + 32 = 98 wide; the
    // oversized sprites follow in input order. `heights` still held the pages of the first call,
    // so equality also shows that Pack replaces the old contents.
    EXPECT_EQ(heights, (std::vector<int>{64, 2600, 10}));
    EXPECT_EQ(widths, (std::vector<int>{98, 1600, 2049}));
    EXPECT_EQ(big[1].page, 1);
    EXPECT_EQ(big[3].page, 2);
    EXPECT_EQ(big[0].page, big[2].page);
    EXPECT_EQ(big[1].x + big[1].y + big[3].x + big[3].y, 0);
    EXPECT_THROW(artgen::AtlasPacker::Pack({{0, 10}}, heights), std::invalid_argument);
}

TEST(Artgen, ManifestMistakesNameTheFileAndPlace) {
    struct Case {
        const char* manifest;
        const char* expected;
    };
    // `expected` needs to be just a part of the message. The first case pins the file and the JSON
    // pointer to the offending key, where 0 is the index of the entry in "sprites".
    const Case cases[] = {
        {R"({"sprites": [{"atlas": "Atlas/x", "name": "a", "colour": "#FFFFFF"}]})",
         "art/bad.json: /sprites/0/colour"},
        {R"({"sprites": [{"atlas": "Atlas/x", "name": "a", "draw": "spiral"}]})", "/sprites/0/draw"},
        {R"({"sprites": [{"path": "../outside"}]})", "outside"},
        {R"({"skeletons": [{"path": "SkeletonData/Role/{0}", "table": "Data/nothing", "field": "skeleton"}]})",
         "Data/nothing"},
        {R"({"sprites": [{"name": "a"}]})", "needs \"atlas\" or \"path\""},
    };
    for (const Case& c : cases) {
        const fs::path src = TempDir("bad");
        fs::create_directories(src / "art");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the manifest is read.
        std::ofstream(src / "art" / "bad.json") << c.manifest;
        try {
            artgen::Manifest::Read(src.string());
            ADD_FAILURE() << "accepted " << c.manifest;
        } catch (const eng::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        fs::remove_all(src);
    }
}

TEST(Artgen, ADirectEntryWinsOverATableOneAndAuthoredFilesAreKept) {
    const fs::path src = TempDir("src");
    fs::create_directories(src / "art");
    fs::create_directories(src / "Data");
    fs::create_directories(src / "Material");
    // The cells hold "a", then "b", "a" and an empty string. The plan must come out with two
    // sprites, so the repeated and the empty value add none.
    std::ofstream(src / "Data" / "t.json")
        << "[\n{\"id\":0,\"pic\":\"a\"},\n{\"id\":1,\"pic\":[\"b\",\"a\",\"\"]}\n]";
    std::ofstream(src / "Material" / "Mine.json") << R"({"shader": "gray"})";
    std::ofstream(src / "art" / "a.json")
        << R"({"sprites": [{"atlas": "Atlas/x", "table": "Data/t", "field": "pic", "size": [8, 8]}],
        "files": [{"path": "Material/Mine.json", "json": {"shader": "default"}},
                  {"path": "Material/New.json", "json": {"shader": "gray"}}]})";
    std::ofstream(src / "art" / "b.json")
        << R"({"sprites": [{"atlas": "Atlas/x", "name": "a", "size": [16, 8]}]})";
    const artgen::ArtPlan plan = artgen::Manifest::Read(src.string());
    ASSERT_EQ(plan.sprites.size(), 2u);
    EXPECT_EQ(plan.sprites[0].name, "a");
    EXPECT_EQ(plan.sprites[0].w, 16) << "the direct entry of b.json wins over the table entry read before it";
    EXPECT_EQ(plan.sprites[1].name, "b");
    const fs::path out = TempDir("outfiles");
    ASSERT_EQ(RunArtgen(src, out), 0);
    EXPECT_FALSE(fs::exists(out / "Material" / "Mine.json"))
        << "an authored file is not overwritten by a default";
    EXPECT_TRUE(fs::exists(out / "Material" / "New.json"));
    fs::remove_all(src);
    fs::remove_all(out);
}

}  // namespace
