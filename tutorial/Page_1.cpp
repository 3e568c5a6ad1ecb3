/*
 * Plays the first story page as tweens and delays that start one another. The constructor only
 * binds the page's nodes and starts two independent chains: a fade-in that leads to the dialog,
 * particles and clouds, and a four-second delay that leads to the castle and the princess. The
 * second chain ends in HandOver, which builds page 2 and removes this page. All steps go through
 * the story's Tie or After, which bind them to the story's root.
 */
#include "tutorial/Page_1.h"

#include "engine/base/Utf.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Model.h"
#include "tutorial/Page_2.h"
#include "tutorial/StoryPanel.h"

// The princess's gift: fade in, dialog and clouds, the castle slides in, the princess hops out and speaks,
// hands the gift over, the prince is amazed; then page 2.
Page_1::Page_1(StoryPanel& story, eng::Node* root) {
    using namespace eng;
    // The callbacks run after the constructor has returned, so they copy this pointer and the Refs
    // below. Using `story` itself under [=] would try to copy the StoryPanel, whose copying is
    // deleted.
    StoryPanel* s = &story;
    Ref<Node> page = root;
    auto* group = &Bind<CanvasGroup>(root, "");
    group->alpha = 0;
    Ref<Node> dialog = BindNode(root, "dialog");
    Ref<Node> castle = BindNode(root, "castle");
    Ref<Node> princess = BindNode(root, "castle/princess");
    Ref<Node> princessDialog = BindNode(root, "castle/princess/dialog");
    Ref<Text> princessText = &Bind<Text>(root, "castle/princess/dialog/Text");
    Ref<Node> hand = BindNode(root, "castle/princess/hand");
    Ref<Node> face = BindNode(root, "castle/prince/face");
    Ref<Node> face2 = BindNode(root, "castle/prince/face2");
    Ref<Node> eye = BindNode(root, "castle/prince/face2/eye");
    Ref<Node> amazed = BindNode(root, "castle/prince/amazed");
    Ref<Node> gift = BindNode(root, "castle/gift");
    Ref<ParticleEffect> love = &Bind<ParticleEffect>(root, "love");
    Ref<Node> cloudLeft = BindNode(root, "cloud_left");
    Ref<Node> cloudRight = BindNode(root, "cloud_right");

    // The dialog waits for the full fade and is open after about 0.7 s (0.5 + 0.2), well before
    // the castle moves at 4 s.
    s->Tie(tw::DOFade(group, 1.f, 0.5f)).OnComplete([s, dialog, love, cloudLeft, cloudRight] {
        s->Tie(tw::DOScale(dialog.get(), 1.f, 0.2f)).OnComplete([love] {
            if (love) love->Play();
        });
        // Nothing waits for the clouds: their 100 s drift runs beside the rest of the page.
        s->Tie(tw::DOLocalMoveX(cloudLeft.get(), 700.f, 100.f));
        s->Tie(tw::DOLocalMoveX(cloudRight.get(), -700.f, 100.f));
    });
    // Counted from construction, not from the end of the fade. The castle arrives at about 4.3 s,
    // the two hops end at 5.1 s and 5.4 s, and the princess's dialog is open at 5.6 s.
    s->After(4.f, [=] {
        s->Tie(tw::DOAnchorPosX(castle.get(), -460.f, 0.3f)).OnComplete([=] {
            s->Tie(tw::DOJumpAnchorPos(princess.get(), {-310, -7}, 10, 1, 0.3f)
                       .SetDelay(0.5f)
                       .SetEase(Ease::Linear))
                .OnComplete([=] {
                    s->Tie(tw::DOJumpAnchorPos(princess.get(), {-270, -7}, 10, 1, 0.3f).SetEase(Ease::Linear))
                        .OnComplete([=] {
                            s->Tie(tw::DOScale(princessDialog.get(), 1.f, 0.2f)).OnComplete([=] {
                                const std::string& line = Model::Text(StoryPanel::kPrincessText);
                                // The typing time grows with the text, so the speed stays the same
                                // in any language: 40 units at 0.05 s each take 2 s.
                                const float typing =
                                    static_cast<float>(utf::Utf16Length(line)) * StoryPanel::kTypeSeconds;
                                s->Tie(tw::DOText(princessText.get(), line, typing, true)
                                           .SetDelay(0.2f)
                                           .SetEase(Ease::Linear))
                                    .OnComplete([=] {
                                        s->After(0.5f, [=] {
                                            // HandOver is static, so the chain carries its nodes
                                            // along as arguments and does not depend on the Page_1
                                            // object.
                                            HandOver(s, page, hand, face, face2, eye, amazed, gift, princess);
                                        });
                                    });
                            });
                        });
                });
        });
    });
}

// From the prince's first look to page 2.
void Page_1::HandOver(StoryPanel* s, eng::Ref<eng::Node> page, eng::Ref<eng::Node> hand,
                      eng::Ref<eng::Node> face, eng::Ref<eng::Node> face2, eng::Ref<eng::Node> eye,
                      eng::Ref<eng::Node> amazed, eng::Ref<eng::Node> gift, eng::Ref<eng::Node> princess) {
    using namespace eng;
    // The steps from here to page 2 add up to about 5 s: 1.3 for the hand, 0.25 for the princess,
    // 0.1 and 0.35 for the gift, a 0.5 pause, 1.5 for the eye and a last 1.0.
    face->SetActive(true);
    s->Tie(tw::DOAnchorPosX(hand.get(), -70.f, 1.f).SetDelay(0.3f).SetEase(Ease::Linear)).OnComplete([=] {
        s->Tie(tw::DOAnchorPosX(princess.get(), -700.f, 0.25f)).OnComplete([=] {
            s->Tie(tw::DOScale(gift.get(), 1.f, 0.1f).SetEase(Ease::OutBack)).OnComplete([=] {
                s->Tie(tw::DOAnchorPosY(gift.get(), -58.f, 0.15f).SetDelay(0.2f).SetEase(Ease::OutBack))
                    .OnComplete([=] {
                        s->After(0.5f, [=] {
                            face2->SetActive(true);
                            // Runs beside the eye tween and is done before the eye starts to move
                            // at 0.5 s; only the eye leads on.
                            s->Tie(tw::DOScale(amazed.get(), 1.f, 0.2f));
                            s->Tie(tw::DOAnchorPos(eye.get(), {-2.3f, -2.3f}, 1.f)
                                       .SetDelay(0.5f)
                                       .SetEase(Ease::Linear))
                                .OnComplete([=] {
                                    s->After(1.f, [=] {
                                        eng::Node* root = page.get();
                                        // Page 2 is looked up as a sibling of this page, so
                                        // without the page or its parent the chain stops here.
                                        if (!root || !root->parent()) return;
                                        s->page2 =
                                            std::make_unique<Page_2>(*s, BindNode(root->parent(), "page_2"));
                                        // Comes after page 2 is built, since that lookup goes
                                        // through this node's parent. Only the scene node goes;
                                        // the Page_1 object stays in the story's `page1`.
                                        Destroy(root);
                                    });
                                });
                        });
                    });
            });
        });
    });
}
