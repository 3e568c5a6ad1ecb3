// The demo template the app shows, built from the real assets and run headless like the game.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/res/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"

namespace {

using namespace eng;

TEST(DemoTemplateTest, BuildsAndRunsWithoutErrors) {
    // The root is shared by all code that loads resources, so the old value is kept here and set
    // again once the harness is gone.
    const std::string previous = Resources::Root();
    Resources::SetRoot(IDLE_ASSETS_DIR);
    int clicks = 0;
    {
        // The harness sits in an inner block, so the engine is torn down before the old root
        // returns, and clicks, which the listener holds by reference, outlives it.
        Harness h([&](Engine& e) {
            e.RegisterScene(0, "demo", [&](Scene& s) {
                Node* root = Templates::Instantiate("Prefab/Demo/demo", &s.root());
                Bind<Button>(root, "startBtn").onClick.AddListener([&] { ++clicks; });
            });
            e.LoadScene(0);
        });
        // The clone is named after the last part of its path: "Prefab/Demo/demo" gives
        // "demo(Clone)".
        Node* root = h.Find("demo(Clone)");
        ASSERT_TRUE(root);
        EXPECT_TRUE(root->GetComponent<Canvas>());
        EXPECT_EQ(h.Text("demo(Clone)/title"), "放置小镇");
        EXPECT_EQ(h.Text("demo(Clone)/startBtn/label"), "开始游戏");
        h.Step(300);
        h.TapOrFail("demo(Clone)/startBtn");
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(h.CheckNoErrors());
    }
    Resources::SetRoot(previous);
}

}  // namespace
