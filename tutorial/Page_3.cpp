/*
 * Plays the last story page and then ends the story. The later parts of the timeline are written
 * first, as the lambdas `closing` and `closeIn`, and the code at the bottom starts it all:
 * fade-in, the prince's descent, the eyes, then `closeIn`, which leads to `closing` and so to the
 * story's End. Each lambda holds its own copies of the nodes, since it runs long after the
 * constructor has returned.
 */
#include "tutorial/Page_3.h"

#include "engine/base/Utf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Model.h"
#include "tutorial/StoryPanel.h"

// The prince comes down, three pairs of eyes open, three figures close in, he sweats and steps back: lost.
// Then the story ends.
Page_3::Page_3(StoryPanel& story, eng::Node* root, eng::Node* page2) {
    using namespace eng;
    StoryPanel* s = &story;
    Ref<Node> oldPage = page2;
    Ref<Node> prince = BindNode(root, "prince");
    Ref<Node> sweat = BindNode(root, "prince/sweat");
    Ref<Image> eyes[3] = {&Bind<Image>(root, "eye1"), &Bind<Image>(root, "eye2"), &Bind<Image>(root, "eye3")};
    Ref<Node> left = BindNode(root, "left");
    Ref<Node> center = BindNode(root, "center");
    Ref<Node> right = BindNode(root, "right");
    Ref<Node> lost = BindNode(root, "lost");
    Ref<Node> lostDialog = BindNode(root, "lost/dialog");
    Ref<Text> lostText = &Bind<Text>(root, "lost/Text");
    CanvasGroup* group = &Bind<CanvasGroup>(root, "");

    // The last part: the dialog opens after 0.7 s, the text is typed at the story's fixed speed,
    // and 2 s of reading time follow. End destroys the story's root, so nothing may come after it.
    auto closing = [=] {
        lost->SetActive(true);
        s->Tie(tw::DOScale(lostDialog.get(), 1.f, 0.2f).SetDelay(0.5f)).OnComplete([=] {
            const std::string& line = Model::Text(StoryPanel::kLostText);
            const float typing = static_cast<float>(utf::Utf16Length(line)) * StoryPanel::kTypeSeconds;
            s->Tie(tw::DOText(lostText.get(), line, typing, true).SetEase(Ease::Linear)).OnComplete([=] {
                s->After(2.f, [s] { s->End(); });
            });
        });
    };
    // Takes about 3.65 s up to `closing`: the left figure is in at 0.15 s, the center at 0.8, the
    // right at 1.15, the sweat shows at 1.65, the prince has stepped back at 2.25, and a 1.4 s
    // wait follows.
    auto closeIn = [=] {
        left->SetActive(true);
        s->Tie(tw::DOAnchorPosX(left.get(), -333.f, 0.15f)).OnComplete([=] {
            center->SetActive(true);
            s->Tie(tw::DOAnchorPosY(center.get(), 297.f, 0.15f).SetDelay(0.5f)).OnComplete([=] {
                right->SetActive(true);
                s->Tie(tw::DOAnchorPosX(right.get(), 338.f, 0.15f).SetDelay(0.2f)).OnComplete([=] {
                    s->Tie(tw::DOScaleY(sweat.get(), 1.f, 0.3f).SetDelay(0.2f)).OnComplete([=] {
                        s->Tie(tw::DOAnchorPosY(prince.get(), -445.f, 0.1f)
                                   .SetDelay(0.5f)
                                   .SetEase(Ease::Linear))
                            .OnComplete([=] { s->After(1.4f, closing); });
                    });
                });
            });
        });
    };
    s->Tie(tw::DOFade(group, 1.f, 0.5f)).OnComplete([=] {
        prince->SetActive(true);
        s->Tie(tw::DOAnchorPosY(prince.get(), -384.f, 2.f).SetEase(Ease::Linear)).OnComplete([=] {
            // About 2.5 s in, so page 2's 0.5 s fade-out is long over.
            if (Node* p = oldPage.get()) Destroy(p);
            const float delays[3] = {0.3f, 0.5f, 0.7f};
            for (int i = 0; i < 3; ++i) {
                Tween t = s->Tie(tw::DOFade(eyes[i].get(), 1.f, 0.25f).SetDelay(delays[i]));
                // The three fades run side by side and end 0.55, 0.75 and 0.95 s from here. Only
                // the last to finish leads on, so `closeIn` starts once, with all eyes open.
                if (i == 2) t.OnComplete([=] { s->After(1.f, closeIn); });
            }
        });
    });
}
