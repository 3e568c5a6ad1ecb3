// Press, release, click and drag routing through the event system, and clicks delivered to a chosen element.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ScrollRect.h"

using namespace eng;
using uitest::UiTestScene;

namespace {

// Records every pointer callback it gets as "<node>:<event>".
class Recorder : public ComponentOf<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
  public:
    explicit Recorder(std::vector<std::string>* log = nullptr) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    const char* TypeName() const override { return "Recorder"; }

  private:
    void Add(const char* what) { log_->push_back(node()->name + ":" + what); }
    std::vector<std::string>* log_;
};

// Only a click handler.
class ClickOnly : public ComponentOf<ClickOnly>, public IPointerClickHandler {
  public:
    explicit ClickOnly(std::vector<std::string>* log) : log_(log) {}
    void OnPointerClick(PointerEventData&) override { log_->push_back(node()->name + ":click"); }

  private:
    std::vector<std::string>* log_;
};

// Press, release and click, no drag callbacks.
class Tappable : public ComponentOf<Tappable>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
  public:
    explicit Tappable(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { log_->push_back(node()->name + ":down"); }
    void OnPointerUp(PointerEventData&) override { log_->push_back(node()->name + ":up"); }
    void OnPointerClick(PointerEventData&) override { log_->push_back(node()->name + ":click"); }

  private:
    std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(PointerRouting, GoesToTheFirstHandlerUpTheChain) {
    UiTestScene t;
    Log log;
    Node* button = t.AddImage(t.canvasNode, "button", {0, 0}, {300, 100});
    button->AddComponent<Recorder>(&log);
    t.AddImage(button, "icon", {0, 0}, {50, 50});  // topmost hit, no handler of its own
    // A disabled handler in between is passed over.
    Node* label = t.AddImage(button, "label", {100, 0}, {50, 50});
    label->AddComponent<Recorder>(&log)->SetEnabled(false);

    t.Tap({0, 0});
    t.Tap({100, 0});
    EXPECT_EQ(log,
              (Log{"button:down", "button:up", "button:click", "button:down", "button:up", "button:click"}));
}

TEST(PointerRouting, ReleaseDecidesTheClick) {
    struct Case {
        const char* what;
        std::vector<Vec2> moves;  // canvas points between press at (0, 0) and release
        Vec2 release;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"tap", {}, {0, 0}, {"a:down", "a:up", "a:click"}},
        {"small wobble under the threshold", {{6, 0}, {0, 6}}, {3, 3}, {"a:down", "a:up", "a:click"}},
        // No drag handler anywhere: sliding off and back is still a click, released elsewhere is not.
        {"released over another element", {}, {300, 0}, {"a:down", "a:up"}},
        {"slid away and back", {{300, 0}}, {0, 0}, {"a:down", "a:up", "a:click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiTestScene t;
        Log log;
        t.AddImage(t.canvasNode, "a", {0, 0}, {200, 200})->AddComponent<Tappable>(&log);
        t.AddImage(t.canvasNode, "b", {300, 0}, {200, 200})->AddComponent<ClickOnly>(&log);
        t.events().PointerDown(UiTestScene::ScreenAt({0, 0}));
        for (Vec2 m : c.moves) t.events().PointerMove(UiTestScene::ScreenAt(m));
        t.events().PointerUp(UiTestScene::ScreenAt(c.release));
        t.Frame();
        EXPECT_EQ(log, c.expected);
    }
}

TEST(PointerRouting, NoClickAfterADrag) {
    UiTestScene t;
    Log log;
    // A button inside a scroll view: dragging across it scrolls and must not click it.
    Node* view = t.AddImage(t.canvasNode, "view", {0, 0}, {600, 600});
    view->AddComponent<Recorder>(&log);
    Node* item = t.AddImage(view, "item", {0, 0}, {200, 200});
    auto* btn = item->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    item->AddComponent<Tappable>(&log);  // takes the press; the view is the drag handler

    t.events().PointerDown(UiTestScene::ScreenAt({0, 0}));
    t.events().PointerMove(UiTestScene::ScreenAt({0, 5}));
    t.events().PointerMove(UiTestScene::ScreenAt({0, 40}));
    t.events().PointerMove(UiTestScene::ScreenAt({0, 0}));  // back over the button
    t.events().PointerUp(UiTestScene::ScreenAt({0, 0}));
    t.Frame();
    EXPECT_EQ(clicks, 0);
    // The drag takes the pointer over: the pressed item is released when the drag begins.
    EXPECT_EQ(log, (Log{"item:down", "view:begin", "item:up", "view:drag", "view:drag", "view:end"}));

    // The same gesture without the drag clicks.
    log.clear();
    t.Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (Log{"item:down", "item:up", "item:click"}));

    // An element that is both its own click and drag handler is not clicked after a drag either.
    log.clear();
    Node* solo = t.AddImage(t.canvasNode, "solo", {0, 700}, {200, 200});
    solo->AddComponent<Recorder>(&log);
    t.events().PointerDown(UiTestScene::ScreenAt({0, 700}));
    t.events().PointerMove(UiTestScene::ScreenAt({20, 700}));
    t.events().PointerUp(UiTestScene::ScreenAt({0, 700}));
    t.Frame();
    EXPECT_EQ(log, (Log{"solo:down", "solo:begin", "solo:drag", "solo:up", "solo:end"}));
}

TEST(PointerRouting, ScrollRectDragMovesContentWithinLimits) {
    UiTestScene t;
    Node* view = t.AddImage(t.canvasNode, "view", {0, 0}, {400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    Node* content = view->CreateChild("content");
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1000};
    scroll->SetContent(content);
    t.AddImage(content, "row", {0, -100}, {400, 100});

    auto drag = [&](float dy) {
        t.events().PointerDown(UiTestScene::ScreenAt({0, 0}));
        t.events().PointerMove(UiTestScene::ScreenAt({0, dy / 2}));
        t.events().PointerMove(UiTestScene::ScreenAt({0, dy}));
        t.events().PointerUp(UiTestScene::ScreenAt({0, dy}));
        t.Frame();
    };
    drag(150);  // finger up: content follows
    EXPECT_NEAR(content->anchoredPosition.y, 150, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 150.0f / 600, 1e-4);
    drag(1000);  // past the end: stops with the content's bottom on the view's bottom
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    drag(-2000);  // back past the top
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3);

    // A disabled scroll view takes no drags.
    scroll->SetEnabled(false);
    drag(100);
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3);
}

TEST(PointerRouting, ClicksNeedInteractableButtonAndGroups) {
    struct Case {
        const char* what;
        bool buttonInteractable;
        bool groupInteractable;
        int clicks;
    };
    for (const Case& c : {Case{"both on", true, true, 1}, Case{"button off", false, true, 0},
                          Case{"group above off", true, false, 0}}) {
        SCOPED_TRACE(c.what);
        UiTestScene t;
        Node* panel = t.canvasNode->CreateChild("panel");
        panel->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        auto* btn = t.AddImage(panel, "btn", {0, 0}, {100, 100})->AddComponent<Button>();
        btn->interactable = c.buttonInteractable;
        int clicks = 0;
        btn->onClick.AddListener([&] { ++clicks; });
        t.Tap({0, 0});
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(PointerRouting, ButtonListenersAddedOrRemovedDuringAClick) {
    UiTestScene t;
    auto* btn = t.AddImage(t.canvasNode, "btn", {0, 0}, {100, 100})->AddComponent<Button>();
    Log log;
    ListenerId second = 0, third = 0;
    btn->onClick.AddListener([&] {
        log.push_back("first");
        btn->onClick.RemoveListener(second);                       // not yet run: skipped
        btn->onClick.AddListener([&] { log.push_back("late"); });  // from the next click on
        btn->onClick.RemoveListener(third);
    });
    second = btn->onClick.AddListener([&] { log.push_back("second"); });
    third = btn->onClick.AddListener([&] { log.push_back("third"); });
    btn->onClick.AddListener([&] {
        log.push_back("self-removing");
        btn->onClick.RemoveAllListeners();
    });
    t.Tap({0, 0});
    EXPECT_EQ(log, (Log{"first", "self-removing"}));
    t.Tap({0, 0});
    EXPECT_EQ(log.size(), 2u);  // all removed

    // A listener tied to an owner stops with it; removal by id reports whether it was there.
    Node* owner = t.canvasNode->CreateChild("owner");
    int owned = 0;
    btn->onClick.AddListener([&] { ++owned; }, owner);
    ListenerId id = btn->onClick.AddListener([] {});
    t.Tap({0, 0});
    Destroy(owner);
    t.Tap({0, 0});
    EXPECT_EQ(owned, 1);
    EXPECT_TRUE(btn->onClick.RemoveListener(id));
    EXPECT_FALSE(btn->onClick.RemoveListener(id));
    EXPECT_EQ(btn->onClick.listenerCount(), 0);
}

TEST(PointerRouting, AThrowingHandlerIsLoggedAndInputGoesOn) {
    UiTestScene t;
    auto* btn = t.AddImage(t.canvasNode, "btn", {0, 0}, {100, 100})->AddComponent<Button>();
    int after = 0;
    btn->onClick.AddListener([] { throw std::runtime_error("boom"); });
    btn->onClick.AddListener([&] { ++after; });  // the throw ends this click
    LogCapture cap;
    t.Tap({0, 0});
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_TRUE(cap.Contains("boom"));
    EXPECT_TRUE(cap.Contains("Canvas/btn"));
    EXPECT_EQ(after, 0);
    t.Tap({0, 0});
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);
}

TEST(PointerRouting, ExecuteClickReachesOnlyTheChosenElement) {
    UiTestScene t;
    Log log;
    // An overlay over a target: the overlay takes the tap and passes it to the target below.
    Node* parent = t.AddImage(t.canvasNode, "parent", {0, 0}, {500, 500});
    parent->AddComponent<ClickOnly>(&log);
    Node* target = t.AddImage(parent, "target", {0, 0}, {100, 100});
    target->AddComponent<ClickOnly>(&log);
    Node* overlay = t.AddImage(t.canvasNode, "overlay", {0, 0}, {1080, 1920});
    struct PassThrough : ComponentOf<PassThrough>, IPointerClickHandler {
        Log* log = nullptr;
        void OnPointerClick(PointerEventData& d) override {
            log->push_back("overlay:click");
            auto hits = EventSystem::Current().RaycastAll(d.position);
            for (auto& h : hits)
                if (h.node->name == "target") EventSystem::ExecuteClick(h.node.get(), d);
        }
    };
    overlay->AddComponent<PassThrough>()->log = &log;

    t.Tap({0, 0});
    EXPECT_EQ(log, (Log{"overlay:click", "target:click"}));  // not the target's parent

    log.clear();
    EXPECT_TRUE(EventSystem::ExecuteClick(target));
    EXPECT_FALSE(EventSystem::ExecuteClick(t.canvasNode));  // no click handler on the canvas itself
    target->SetActive(false);
    EXPECT_FALSE(EventSystem::ExecuteClick(target));
    EXPECT_EQ(log, (Log{"target:click"}));
}

TEST(PointerRouting, PointerStateQueries) {
    UiTestScene t;
    t.AddImage(t.canvasNode, "a", {0, 0}, {100, 100});
    EXPECT_FALSE(t.events().IsPointerOverGameObject());
    t.events().PointerDown(UiTestScene::ScreenAt({0, 0}));
    t.Frame();
    EXPECT_TRUE(t.events().WasPressedThisFrame());
    EXPECT_TRUE(t.events().IsPointerOverGameObject());
    ASSERT_NE(t.events().PressedPointer(), nullptr);
    EXPECT_EQ(t.events().PressedPointer()->pointerPressRaycast.node->name, "a");
    t.events().PointerMove(UiTestScene::ScreenAt({400, 0}));
    t.Frame();
    EXPECT_FALSE(t.events().WasPressedThisFrame());
    EXPECT_FALSE(t.events().IsPointerOverGameObject());
    t.events().PointerUp(UiTestScene::ScreenAt({400, 0}));
    t.Frame();
    EXPECT_EQ(t.events().PressedPointer(), nullptr);
}
