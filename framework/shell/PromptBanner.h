#pragma once
// A short floating text (a refusal, a confirmation): it rises 300 units in 2 s and fades out in 0.3 s.
// Banners are pooled by View (View::ShowPromptBanner); one banner object shows one text at a time.
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class PromptBanner {
  public:
    // root: an instance of kTemplate (a canvas group with the text child "des"). Throws ResourceError naming
    // the template and the missing part.
    explicit PromptBanner(eng::Node* root);

    // Shows the text in front of its siblings and runs `action` (may be empty) when the fade has ended.
    // A banner destroyed meanwhile runs nothing.
    void UpdateShow(const std::string& text, std::function<void()> action);

    eng::Ref<eng::Node> root;
    eng::Ref<eng::CanvasGroup> cg;
    eng::Ref<eng::Text> des;

    static constexpr const char* kTemplate = "Prefab/Submodule/promptBanner";
    static constexpr float kRise = 300;
    static constexpr float kRiseSeconds = 2;
};
