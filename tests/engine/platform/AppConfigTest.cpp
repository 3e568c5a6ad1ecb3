// The product details an app hands the engine at start-up, and the engine's neutral state before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/Settings.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/LocalAdOverlay.h"
#include "engine/testing/Harness.h"

namespace eng {
namespace {

// Gives the harness a running engine with an empty scene, so the words read back can only come
// from the overlay that the test opens.
void EmptyScene(Engine& engine) {
    engine.RegisterScene(0, "Game", [](Scene&) {});
    engine.LoadScene(0);
}

class AppConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The config and the settings are shared by the whole process. Clearing the settings keeps
        // the environment prefix, so an empty config is applied as well, here and in TearDown.
        AppConfig::Apply({});
        Settings::Clear();
        ::setenv("ENGTEST_CHANNEL", "Google", 1);
        ::setenv("ENGTEST_FONT_PATH", "/nowhere.ttc", 1);
    }
    void TearDown() override {
        AppConfig::Apply({});
        Settings::Clear();
        ::unsetenv("ENGTEST_CHANNEL");
        ::unsetenv("ENGTEST_FONT_PATH");
    }
    static AppConfig Game() {
        AppConfig c;
        c.appId = "com.example.game";
        c.appVersion = "2.0.1";
        c.environmentPrefix = "ENGTEST_";
        c.adTexts = {"Test ad", "Rewarded video", "Interstitial", "Banner", "Tap to learn more", {}};
        // Only FlyBox gets words. Another name, such as Offline below, stands for a placement that
        // the app did not describe.
        c.adTexts.placements = {{"FlyBox", "Flying box"}};
        return c;
    }
    // The words on a freshly opened overlay of each kind, the placement's last.
    static std::string Words(AdKind kind, const std::string& placement = "FlyBox") {
        // A new harness for each call leaves exactly one overlay to find at the fixed paths.
        Harness h(EmptyScene);
        LocalAdOverlay::Open(kind, placement, 3);
        return h.Text("LocalAdOverlay/shade/card/title") + "|" + h.Text("LocalAdOverlay/shade/card/kind") +
               "|" + h.Text("LocalAdOverlay/shade/card/hint") + "|" +
               h.Text("LocalAdOverlay/shade/card/placement");
    }
};

TEST_F(AppConfigTest, WithoutOneTheEngineNamesNoProductAndReadsNoEnvironment) {
    Device::Reset();
    EXPECT_EQ(Device::appId(), "");
    EXPECT_EQ(Device::appVersion(), "");
    EXPECT_EQ(Settings::EnvironmentName("channel"), "");
    // SetUp did set ENGTEST_CHANNEL, so the setting stays unset because no prefix leads to the
    // variable.
    Settings::LoadEnvironment({"channel", "font.path"});
    EXPECT_FALSE(Settings::Get("channel"));
    EXPECT_EQ(Words(AdKind::Rewarded), "|||") << "a placement name is never shown";
}

TEST_F(AppConfigTest, EachPartReachesTheModuleThatUsesIt) {
    AppConfig::Apply(Game());
    EXPECT_EQ(Device::appId(), "com.example.game");
    EXPECT_EQ(Device::appVersion(), "2.0.1");

    // The variable name is the prefix plus the key in capitals, with the dot turned into an
    // underscore.
    EXPECT_EQ(Settings::EnvironmentName("font.path"), "ENGTEST_FONT_PATH");
    Settings::LoadEnvironment({"channel", "font.path", "ads.mode"});
    EXPECT_EQ(Settings::Get("channel", ""), "Google");
    EXPECT_EQ(Settings::Get("font.path", ""), "/nowhere.ttc");
    EXPECT_FALSE(Settings::Get("ads.mode")) << "a variable that is not set leaves its setting alone";
    Settings::Clear();
    EXPECT_EQ(Settings::EnvironmentName("channel"), "ENGTEST_CHANNEL")
        << "clearing the values keeps the prefix";

    // The order is title, kind, hint, placement: the first three come from the shared texts, the
    // last from the placement map.
    EXPECT_EQ(Words(AdKind::Rewarded), "Test ad|Rewarded video|Tap to learn more|Flying box");
    EXPECT_EQ(Words(AdKind::Interstitial), "Test ad|Interstitial|Tap to learn more|Flying box");
    EXPECT_EQ(Words(AdKind::Banner), "Test ad|Banner|Tap to learn more|Flying box");
    EXPECT_EQ(Words(AdKind::Rewarded, "Offline"), "Test ad|Rewarded video|Tap to learn more|")
        << "a placement without words shows none, never its name";
}

}  // namespace
}  // namespace eng
