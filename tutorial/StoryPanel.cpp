/*
 * Sets up the opening story, lends its pages their timing helpers and tears it down. Building
 * hides the main screen, wires the skip button and starts page 1; each page then creates the next
 * through the story's page pointers. Skip and the last page both finish in End, which restores the
 * main screen.
 */
#include "tutorial/StoryPanel.h"

#include "economy/GamePanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"
#include "tutorial/Page_1.h"
#include "tutorial/Page_2.h"
#include "tutorial/Page_3.h"
#include "tutorial/RootOwner.h"

namespace {

void SetMainScreenScale(eng::Vec3 scale) {
    if (View::instance && View::instance->gamePanel && View::instance->gamePanel->root)
        View::instance->gamePanel->root->localScale = scale;
}

}  // namespace

StoryPanel* StoryPanel::Create(eng::Node* viewRoot) {
    eng::Node* root = eng::Templates::Instantiate(kTemplate, viewRoot);
    // The component goes on the root first, so the panel has its owner as soon as it is built.
    auto* owner = root->AddComponent<RootOwner<StoryPanel>>();
    owner->panel = std::make_unique<StoryPanel>(root);
    return owner->panel.get();
}

StoryPanel::StoryPanel(eng::Node* root) : transform(root) {
    if (!root) throw std::invalid_argument("StoryPanel needs the root of its template (got none)");
    // The main screen keeps running, squashed out of sight.
    SetMainScreenScale({0, 1, 1});
    eng::Bind<eng::Text>(root, "skip/Text").text = Model::Text(kSkipText);
    eng::Bind<eng::Button>(root, "skip").onClick.AddListener([this] { End(); }, root);
    // Last, because Page_1's constructor already calls Tie and After, which need `transform`.
    page1 = std::make_unique<Page_1>(*this, eng::BindNode(root, "page_1"));
}

// Defined here, where the page classes are complete; the header only declares them, and unique_ptr
// needs the full type to delete.
StoryPanel::~StoryPanel() = default;

void StoryPanel::After(float seconds, std::function<void()> action) {
    Tool::instance().Delay(seconds, std::move(action), transform.get());
}

eng::Tween StoryPanel::Tie(eng::Tween t) {
    return t.SetLink(transform.get());
}

void StoryPanel::End() {
    if (ended_) return;
    ended_ = true;
    // Stored before the root goes, since `this` is freed with it.
    LocalData::SetInt("story", 1);
    SetMainScreenScale({1, 1, 1});
    // Last: the root's owner frees this panel with it.
    if (eng::Node* root = transform.get()) eng::Destroy(root);
}
