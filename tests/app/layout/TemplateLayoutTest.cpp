// Every template under assets/Prefab instantiated alone on the game's canvas (everything else hidden), shown
// (a panel's root at scale 0 is opened), drawn and put through the layout check on a phone of the reference
// size, a taller one and a wider one. Findings the allow-list does not hold fail the test, each named with its
// template and device.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/probe/LayoutAllowList.h"
#include "engine/render/DrawnLayout.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Templates.h"
#include "tests/support/GameHarness.h"

namespace fs = std::filesystem;

namespace {

// Returns paths the way Templates::Instantiate takes them: relative to the assets folder, with
// forward slashes and no extension, so Prefab/A/B.json gives "Prefab/A/B". Sorting keeps the
// report in the same order on each machine.
std::vector<std::string> TemplatePaths() {
    const fs::path root = fs::path(IDLE_ASSETS_DIR) / "Prefab";
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::string rel =
            fs::relative(e.path(), fs::path(IDLE_ASSETS_DIR)).replace_extension().generic_string();
        if (rel == "Prefab/Styles") continue;
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct Device {
    const char* name;
    int width, height;
    float dpi;
};

class TemplateLayout : public ::testing::TestWithParam<Device> {};

TEST_P(TemplateLayout, EveryTemplateAloneIsReadable) {
    const Device d = GetParam();
    GameHarnessOptions options;
    // The screen has to be set before the harness is built from these options.
    options.engine.screenWidth = d.width;
    options.engine.screenHeight = d.height;
    options.engine.dpi = d.dpi;
    GameHarness game(options);
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(1);
    eng::Renderer& renderer = game.engine().Service<eng::Renderer>();
    ASSERT_TRUE(renderer.OpenOffscreen());
    const eng::LayoutAllowList allow =
        eng::LayoutAllowList::Load(std::string(IDLE_ASSETS_DIR) + "/Layout/allow.txt");

    eng::Node* canvas = game.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<eng::Node*> hidden;
    // Remembers just the children that were active, so the ones already hidden stay hidden when
    // the list is shown again at the end.
    for (int i = 0; i < canvas->childCount(); ++i)
        if (eng::Node* c = canvas->child(i); c->activeSelf()) {
            c->SetActive(false);
            hidden.push_back(c);
        }

    const std::vector<std::string> templates = TemplatePaths();
    // Without a lower bound, a wrong or empty folder would give no templates, no findings and a
    // passing test.
    ASSERT_GT(templates.size(), 30u);
    std::string report;
    int faults = 0;
    for (const std::string& path : templates) {
        eng::Node* root = eng::Templates::Instantiate(path, canvas);
        root->SetActive(true);
        // At scale 0 a template would have no size on screen, and the check would have nothing to
        // find fault with.
        if (root->localScale.x == 0 || root->localScale.y == 0) root->localScale = {1, 1, 1};
        game.Step(2);
        // A template may remove itself during the two frames, so it is checked, and later
        // destroyed, only while it is still alive.
        if (root->IsAlive())
            for (const eng::LayoutFinding& f :
                 allow.Unexpected(eng::DrawnLayout::Check(renderer), "templates")) {
                report += "  " + path + ": " + f.Describe() + "\n";
                ++faults;
            }
        if (root->IsAlive()) eng::Destroy(root);
        // Gives the engine a frame after the removal, before the next template joins the same
        // canvas.
        game.Step(1);
    }
    for (eng::Node* c : hidden) c->SetActive(true);
    // Findings are gathered over the whole loop and reported once, so one run shows the faults of
    // all templates on this device.
    EXPECT_EQ(faults, 0) << d.name << " " << d.width << "x" << d.height << ": " << faults
                         << " layout finding(s) not in " << allow.file() << ":\n"
                         << report;
}

// The three devices differ in shape: 1080x1920 is 9:16, 1080x2400 is 9:20 and 1536x2048 is 3:4.
INSTANTIATE_TEST_SUITE_P(Devices, TemplateLayout,
                         ::testing::Values(Device{"reference", 1080, 1920, 440},
                                           Device{"tall", 1080, 2400, 420}, Device{"wide", 1536, 2048, 320}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
