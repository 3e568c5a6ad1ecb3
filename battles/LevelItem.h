#pragma once
// One level's node on the chapter map: the cleared or coming-level sprite, or the coming boss's figure (never
// both).
#include <optional>

#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "framework/foundations/Chapter.h"

class LevelItem {
  public:
    explicit LevelItem(eng::Node* root);

    // Shows a level (nothing happens when it already shows this record).
    void UpdateShow(const Chapter& record);
    // Shows the node as cleared.
    void Pass();
    int Id() const { return chapter ? chapter->id : -1; }

    eng::Ref<eng::Node> rect;
    eng::Ref<eng::Image> image;
    eng::Ref<eng::SkeletonFigure> skeleton;
    std::optional<Chapter> chapter;

    static constexpr const char* kTemplate = "Prefab/levelItem";

  private:
    void UseImage(const char* sprite);
};
