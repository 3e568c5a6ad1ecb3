#pragma once
// Page 1 of the opening story: built on its page root, it drives the page through chained animations (the
// timeline is in its .cpp).
#include "engine/core/Node.h"

class StoryPanel;

class Page_1 {
  public:
    Page_1(StoryPanel& story, eng::Node* root);

  private:
    static void HandOver(StoryPanel* s, eng::Ref<eng::Node> page, eng::Ref<eng::Node> hand,
                         eng::Ref<eng::Node> face, eng::Ref<eng::Node> face2, eng::Ref<eng::Node> eye,
                         eng::Ref<eng::Node> amazed, eng::Ref<eng::Node> gift, eng::Ref<eng::Node> princess);
};
