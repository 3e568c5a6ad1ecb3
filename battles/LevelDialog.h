#pragma once
// The story dialog before and after a level: a speaker's figure and name and a typed line per tap. Built by
// the level map next to the main screen.
#include <optional>

#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Dialog.h"

class LevelDialog {
  public:
    explicit LevelDialog(eng::Node* root);

    // type 0: before the level (no dialog: the strike), 1: after it (no dialog: the bubble pops).
    void CheckDialog(int type);
    // A tap on the box: the next line (a line still typing is replaced), or the end of the dialog.
    void OnClick();
    bool IsShowing() const { return transform && transform->activeSelf(); }

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Node> dialogContent;
    eng::Ref<eng::SkeletonFigure> role;
    eng::Ref<eng::Text> name;
    eng::Ref<eng::Text> des;
    std::optional<Dialog> d;
    int dialogIndex = 0;

    static constexpr const char* kTemplate = "Prefab/levelDialog";
    static constexpr float kSecondsPerChar = 0.05f;

  private:
    void PlayLine();
    void Finish();
};
