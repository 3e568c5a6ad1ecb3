#pragma once
// The arena's help text (its lines come with the template), opened from the sign-up panel's help button.
// Built by the sign-up panel under its own root.
#include "engine/core/Node.h"

class ArenaHelpWindow {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit ArenaHelpWindow(eng::Node* root);

    eng::Ref<eng::Node> transform;
    static constexpr const char* kTemplate = "Prefab/Submodule/arenaHelpWindow";
};
