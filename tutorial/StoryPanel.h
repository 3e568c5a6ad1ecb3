#pragma once
// The opening story: three animated picture pages over the main screen at the first start, with a skip
// button. Built at start-up while "story" is 0 on kTemplate under the View root, owned by its root
// (RootOwner). It ends by itself after page 3 or at the skip: either way "story" becomes 1, the story is
// removed at once and the main screen comes back. Every tween and delay of the pages is tied to the story's
// root, so nothing acts on a removed page and the end runs once.
#include <memory>

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"

class Page_1;
class Page_2;
class Page_3;

class StoryPanel {
  public:
    // Builds the story from kTemplate under `viewRoot`, owned by its root.
    static StoryPanel* Create(eng::Node* viewRoot);
    explicit StoryPanel(eng::Node* root);
    ~StoryPanel();
    StoryPanel(const StoryPanel&) = delete;
    StoryPanel& operator=(const StoryPanel&) = delete;

    // The skip and the end of page 3 alike; later calls do nothing.
    void End();

    // Runs `action` `seconds` from now unless the story is gone.
    void After(float seconds, std::function<void()> action);
    // Ties a page animation to the story.
    eng::Tween Tie(eng::Tween t);

    eng::Ref<eng::Node> transform;
    std::unique_ptr<Page_1> page1;
    std::unique_ptr<Page_2> page2;
    std::unique_ptr<Page_3> page3;

    static constexpr const char* kTemplate = "Prefab/storyPanel";
    static constexpr int kSkipText = 339;
    static constexpr int kPrincessText = 333;
    static constexpr int kLostText = 334;
    // Seconds per typed character (counted in 16-bit units).
    static constexpr float kTypeSeconds = 0.05f;

  private:
    bool ended_ = false;
};
