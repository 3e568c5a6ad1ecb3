/*
 * Plays the second story page as one chain in which each step starts when the one before
 * completes, until page 3 is built beside it. The constructor binds the nodes, switches the page
 * on and returns; the rest runs from callbacks tied to the story's root. This page's node outlives
 * the chain, because page 3 takes it over and removes it.
 */
#include "tutorial/Page_2.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Templates.h"
#include "tutorial/Page_3.h"
#include "tutorial/StoryPanel.h"

// The gift changes hands, the prince draws his sword; page 2 fades out as page 3 fades in.
Page_2::Page_2(StoryPanel& story, eng::Node* root) {
    using namespace eng;
    StoryPanel* s = &story;
    Ref<Node> page = root;
    Ref<Node> getGift = BindNode(root, "getGift");
    Ref<Node> hand = BindNode(root, "getGift/hand/hand");
    Ref<Node> gotGift = BindNode(root, "gotGift");
    Ref<Node> prince = BindNode(root, "prince");
    Ref<Node> sword = BindNode(root, "prince/soword");
    CanvasGroup* groupPtr = &Bind<CanvasGroup>(root, "");
    Ref<CanvasGroup> group = groupPtr;
    root->SetActive(true);
    // The waits and moves below add up to about 7.85 s before the fade-out: the hand is done at
    // 3.35 s, the prince is in place at 5.65 s and the sword has turned at 6.85 s.
    s->After(2.f, [=] {
        getGift->SetActive(true);
        s->Tie(tw::DOAnchorPosX(getGift.get(), -115.f, 0.15f)).OnComplete([=] {
            s->Tie(tw::DOAnchorPosX(hand.get(), 390.f, 0.7f).SetDelay(0.5f).SetEase(Ease::Linear))
                .OnComplete([=] {
                    s->After(1.f, [=] {
                        gotGift->SetActive(true);
                        s->Tie(tw::DOAnchorPosX(gotGift.get(), 200.f, 0.15f)).OnComplete([=] {
                            s->After(1.f, [=] {
                                prince->SetActive(true);
                                s->Tie(tw::DOAnchorPosX(prince.get(), -173.f, 0.15f)).OnComplete([=] {
                                    s->Tie(
                                         tw::DORotate(sword.get(), 0.f, 0.2f, RotateMode::Fast).SetDelay(1.f))
                                        .OnComplete([=] {
                                            s->After(1.f, [=] {
                                                Node* p = page.get();
                                                if (!p || !p->parent()) return;
                                                // The fade-out and page 3's fade-in both take 0.5 s
                                                // and start together, which gives the cross-fade.
                                                // The node is passed on instead of destroyed here,
                                                // as that would cut the fade short.
                                                s->Tie(tw::DOFade(group.get(), 0.f, 0.5f));
                                                s->page3 = std::make_unique<Page_3>(
                                                    *s, BindNode(p->parent(), "page_3"), p);
                                            });
                                        });
                                });
                            });
                        });
                    });
                });
        });
    });
}
