/*
 * Runs Resources against real files in a temporary tree. The fixture points the shared static root
 * at an assets folder inside that tree and puts the previous root back afterwards. The tests then
 * cover path joining, exact loading, the report for a missing resource, and the refusal of paths
 * that step out of the root.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/res/Resources.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" as written on any platform. The stream is a temporary, so the file is
// flushed and closed before the function returns and can be read at once.
void WriteFile(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class ResourcesTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders; remove_all then clears anything left under a reused id.
        base_ = fs::temp_directory_path() / ("idle_res_" + std::to_string(getpid()));
        fs::remove_all(base_);
        root_ = base_ / "assets";
        fs::create_directories(root_);
        // Lies beside the root, so "../secret" plus ".json" names a file that really exists. A
        // refusal therefore can't be mistaken for a file that is merely absent.
        WriteFile(base_ / "secret.json", "outside the root");
        savedRoot_ = Resources::Root();
        Resources::SetRoot(root_.string());
    }
    void TearDown() override {
        Resources::SetRoot(savedRoot_);
        fs::remove_all(base_);
    }
    fs::path base_, root_;
    std::string savedRoot_;
};

TEST_F(ResourcesTest, FilePathJoinsRootPathAndExtension) {
    Resources::SetRoot("r");
    EXPECT_EQ(Resources::FilePath("Data/upgrade", ".json"), "r/Data/upgrade.json");
    Resources::SetRoot("r/");
    EXPECT_EQ(Resources::FilePath("Prefab/Submodule/lotteryPanel", ".json"),
              "r/Prefab/Submodule/lotteryPanel.json");
    EXPECT_EQ(Resources::FilePath("Music/bgm", ".ogg"), "r/Music/bgm.ogg");
    // Two dots inside a name are not a step to the parent folder, so this path is accepted.
    EXPECT_EQ(Resources::FilePath("Data/v..1", ""), "r/Data/v..1");
    Resources::SetRoot("");
    EXPECT_EQ(Resources::FilePath("Data/upgrade", ".json"), "Data/upgrade.json");
    EXPECT_EQ(Resources::Root(), "");
}

TEST_F(ResourcesTest, LoadsTextExactly) {
    const std::string text = "[\r\n{\"id\":0,\"name\":\"金矿\"}\r\n]";
    WriteFile(root_ / "Data" / "upgrade.json", text);
    WriteFile(root_ / "Data" / "v..1.txt", "dots inside a name are fine");
    EXPECT_EQ(Resources::LoadText("Data/upgrade"), text);
    EXPECT_EQ(Resources::TryLoadText("Data/upgrade"), text);
    EXPECT_TRUE(Resources::Exists("Data/upgrade"));
    EXPECT_FALSE(Resources::Exists("Data/upgrade", ".txt"));
    EXPECT_EQ(Resources::LoadText("Data/v..1", ".txt"), "dots inside a name are fine");
    // An empty file is a resource with empty text, not a missing one.
    WriteFile(root_ / "Data" / "empty.json", "");
    EXPECT_EQ(Resources::LoadText("Data/empty"), "");
}

TEST_F(ResourcesTest, MissingResourceNamesPathAndFile) {
    fs::create_directories(root_ / "Data" / "folder.json");  // a folder is not a resource
    // For a missing path TryLoadText returns nullopt while LoadText throws, and the message must
    // hold both the path asked for and the full file path.
    for (const char* path : {"Data/missing", "Data/folder"}) {
        EXPECT_FALSE(Resources::Exists(path));
        EXPECT_EQ(Resources::TryLoadText(path), std::nullopt);
        try {
            Resources::LoadText(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const ResourceError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::string("resource not found: ") + path), std::string::npos) << what;
            EXPECT_NE(what.find(Resources::FilePath(path, ".json")), std::string::npos) << what;
        }
    }
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    // The last entry gives its length, 8, because a plain C string would end at the embedded zero
    // byte and leave just "secret".
    const std::string_view bad[] = {"../secret", "Data/../../secret",    "..",
                                    "Data/..",   "../assets/../secret",  "/etc/passwd",
                                    "",          "Data\\..\\..\\secret", std::string_view("secret\0x", 8)};
    for (std::string_view path : bad) {
        SCOPED_TRACE(std::string(path));
        EXPECT_THROW(Resources::FilePath(path, ".json"), ResourceError);
        EXPECT_THROW(Resources::LoadText(path), ResourceError);
        // Unlike a missing resource, a refused path makes even TryLoadText and Exists throw.
        EXPECT_THROW(Resources::TryLoadText(path), ResourceError);
        EXPECT_THROW(Resources::Exists(path), ResourceError);
    }
    // The path alone is acceptable here; the parent steps are in the extension, so that has to be
    // checked too.
    EXPECT_THROW(Resources::LoadText("secret", "/../../secret.json"), ResourceError);
    try {
        Resources::LoadText("Data/../../secret");
        ADD_FAILURE() << "a path out of the root was read";
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Data/../../secret"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace eng
