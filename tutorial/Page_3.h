#pragma once
// Page 3 of the opening story: built on its page root, it drives the page through chained animations (the
// timeline is in its .cpp).
#include "engine/core/Node.h"

class StoryPanel;

class Page_3 {
  public:
    // page2: the scene object of page 2, removed once the prince has come down.
    Page_3(StoryPanel& story, eng::Node* root, eng::Node* page2);
};
