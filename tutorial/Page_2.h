#pragma once
// Page 2 of the opening story: built on its page root, it drives the page through chained animations (the
// timeline is in its .cpp).
#include "engine/core/Node.h"

class StoryPanel;

class Page_2 {
  public:
    Page_2(StoryPanel& story, eng::Node* root);
};
