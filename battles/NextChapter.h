#pragma once
// The chapter-complete banner, built after a chapter's last victory and destroyed when its button is pressed:
// the button switches the map to the new chapter and plays the dialog after the level.
#include <functional>

#include "engine/core/Node.h"

class NextChapter {
  public:
    // root: an instance of kTemplate; onDone runs after the button's work (its owner drops the banner there).
    NextChapter(eng::Node* root, std::function<void()> onDone);

    eng::Ref<eng::Node> transform;
    static constexpr const char* kTemplate = "Prefab/nextChapter";

  private:
    void OnClick();
    std::function<void()> onDone_;
};
