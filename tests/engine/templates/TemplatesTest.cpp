/*
 * Checks how JSON templates become node trees: JSON is written under a temporary asset root,
 * instantiated in an otherwise empty scene, and the nodes, or the text of the ResourceError, are
 * compared with what the JSON asks for. The fixture supplies the root, the engine and a loaded
 * scene, and the tests mostly pass a null parent. Parsed templates are cached and behaviours are
 * registered by name outside the fixture, so a test that rewrites a template must reset the cache
 * or use a fresh root, and one that registers a name removes it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/templates/TempAssets.h"

namespace {

using namespace eng;

// Gives each test a running engine with an empty scene, so a node found under the scene root comes
// from the test's own templates.
class TemplatesTest : public ::testing::Test {
  protected:
    // The scene has to be loaded before a test body runs, because sceneRoot() and templates built
    // without a parent depend on an active scene.
    TemplatesTest() {
        engine.RegisterScene(0, "t", [](Scene&) {});
        engine.LoadScene(0);
    }
    Node& sceneRoot() { return engine.activeScene().root(); }
    // Counts only children that report themselves alive. A node that is destroyed but still listed
    // under the root is not taken for a leftover of a failed build.
    int LiveTopLevel() {
        int n = 0;
        for (int i = 0; i < sceneRoot().childCount(); ++i) n += sceneRoot().child(i)->IsAlive() ? 1 : 0;
        return n;
    }
    // Turns the outcome of a build into text. Only ResourceError is caught, so another exception
    // type escapes and fails the test. A build that wrongly succeeds gives "(no error)", which
    // matches none of the expected messages and shows up in the failure output.
    std::string ErrorOf(std::string_view path) {
        try {
            Templates::Instantiate(path, nullptr);
        } catch (const ResourceError& e) {
            return e.what();
        }
        return "(no error)";
    }

    // Declared before the engine on purpose: members are destroyed in reverse order, so the engine
    // goes first and the folder and resource root are put back only afterwards.
    testassets::TempAssets assets;
    Engine engine;
};

// One broken template set and the complaint it must cause.
struct ErrorCase {
    const char* label;
    // Pairs of template path, without ".json", and file text. The list is empty where the template
    // itself must be missing.
    std::vector<std::pair<std::string, std::string>> files;
    const char* path;
    // A part of the error text, not the whole of it, so a case may leave out the file name when
    // only the pointer and reason matter.
    const char* message;
};

// Each message must lead to the exact spot. The pointer walks down from the top of the file with
// indexes counted from 0, so /children/2/image/sprit is the key "sprit" in the image of the third
// child, "c". Where two files take part, the named file is the one holding the mistake: the widget
// for its own fields, the using file for what stands in its "set".
TEST_F(TemplatesTest, RejectsBadTemplatesNamingFileAndPointer) {
    // The "unregistered behaviour" case needs this name to be free, whatever ran earlier in the
    // process.
    ComponentRegistry::Unregister("Nope");
    const std::vector<ErrorCase> cases = {
        {"unknown component field",
         {{"Prefab/x",
           R"({"children": [{"name": "a"}, {"name": "b"}, {"name": "c", "image": {"sprit": "s"}}]})"}},
         "Prefab/x",
         "Prefab/x.json: /children/2/image/sprit: unknown key"},
        {"unknown node key",
         {{"Prefab/x", R"({"name": "x", "colour": 1})"}},
         "Prefab/x",
         "Prefab/x.json: /colour: unknown key"},
        {"missing template", {}, "Prefab/none", "template not found: Prefab/none"},
        {"missing used template",
         {{"Prefab/x", R"({"children": [{"name": "a", "use": "Widgets/nope"}]})"}},
         "Prefab/x",
         "Prefab/x.json: /children/0/use: template not found: Prefab/Widgets/nope"},
        {"use cycle",
         {{"Prefab/x", R"({"children": [{"name": "a", "use": "y"}]})"},
          {"Prefab/y", R"({"children": [{"name": "b", "children": [{"name": "c", "use": "x"}]}]})"}},
         "Prefab/x",
         "template cycle: Prefab/x -> Prefab/y -> Prefab/x"},
        {"negative repeat",
         {{"Prefab/x", R"({"children": [{"repeat": -1, "name": "c_{i}"}]})"}},
         "Prefab/x",
         "Prefab/x.json: /children/0/repeat: expected a count from 0 to 1000"},
        {"repeat as text",
         {{"Prefab/x", R"({"children": [{"repeat": "3", "name": "c_{i}"}]})"}},
         "Prefab/x",
         "/children/0/repeat: expected a count"},
        {"repeated name without {i}",
         {{"Prefab/x", R"({"children": [{"repeat": 2, "name": "card"}]})"}},
         "Prefab/x",
         "/children/0/name: a repeated node needs a name holding {i}"},
        {"repeat of 0 is still checked",
         {{"Prefab/x", R"({"children": [{"repeat": 0, "name": "c_{i}", "imgae": {}}]})"}},
         "Prefab/x",
         "Prefab/x.json: /children/0/imgae: unknown key"},
        {"repeat outside children",
         {{"Prefab/x", R"({"repeat": 2, "name": "x_{i}"})"}},
         "Prefab/x",
         "Prefab/x.json: /repeat: unknown key"},
        {"set on a missing node",
         {{"Prefab/w", R"({"name": "w"})"},
          {"Prefab/x", R"({"children": [{"name": "a", "use": "w", "set": {"lbl": {"text": {}}}}]})"}},
         "Prefab/x",
         "Prefab/x.json: /children/0/set/lbl: no node \"lbl\" in template Prefab/w"},
        {"set without use",
         {{"Prefab/x", R"({"children": [{"name": "a", "set": {}}]})"}},
         "Prefab/x",
         "/children/0/set: only a node with \"use\""},
        {"error inside a used template names that file",
         {{"Prefab/w", R"({"children": [{"name": "l", "text": {"fontsize": 3}}]})"},
          {"Prefab/x", R"({"children": [{"name": "a", "use": "w"}]})"}},
         "Prefab/x",
         "Prefab/w.json: /children/0/text/fontsize: unknown key"},
        {"error in a set names the using file",
         {{"Prefab/w", R"({"children": [{"name": "l", "text": {}}]})"},
          {"Prefab/x",
           R"({"children": [{"name": "a", "use": "w", "set": {"l": {"text": {"fontsize": 3}}}}]})"}},
         "Prefab/x",
         "Prefab/x.json: /children/0/set/l/text/fontsize: unknown key"},
        {"unknown anchor preset",
         {{"Prefab/x", R"({"children": [{"name": "a", "anchor": "middle"}]})"}},
         "Prefab/x",
         "Prefab/x.json: /children/0/anchor: unknown anchor preset \"middle\""},
        {"child without a name",
         {{"Prefab/x", R"({"children": [{"at": [0, 0]}]})"}},
         "Prefab/x",
         "/children/0/name: missing"},
        {"bad position",
         {{"Prefab/x", R"({"children": [{"name": "a", "at": [0]}]})"}},
         "Prefab/x",
         "/children/0/at: expected [x, y]"},
        {"link to a missing node",
         {{"Prefab/x",
           R"({"toggleGroup": {}, "children": [{"name": "t", "toggle": {"group": "../tabz"}}]})"}},
         "Prefab/x",
         "Prefab/x.json: /children/0/toggle/group: no node at \"../tabz\""},
        {"link to a node without the component",
         {{"Prefab/x", R"({"children": [{"name": "t", "toggle": {"group": ".."}}]})"}},
         "Prefab/x",
         "/children/0/toggle/group: node \"x(Clone)\" carries no \"toggleGroup\""},
        {"link leaving the template",
         {{"Prefab/x", R"({"children": [{"name": "s", "scroll": {"content": "../.."}}]})"}},
         "Prefab/x",
         "/children/0/scroll/content: no node at \"../..\""},
        {"unregistered behaviour",
         {{"Prefab/x", R"({"children": [{"name": "a", "behaviour": "Nope"}]})"}},
         "Prefab/x",
         "Prefab/x.json: /children/0/behaviour: no behaviour registered under \"Nope\""},
        {"unknown style",
         {{"Prefab/Styles", R"({"body": {"fontSize": 20}})"},
          {"Prefab/x", R"({"children": [{"name": "a", "text": {"style": "huge"}}]})"}},
         "Prefab/x",
         "/children/0/text/style: no style \"huge\" in Prefab/Styles.json"},
        {"unknown alignment",
         {{"Prefab/x", R"({"text": {"alignment": "centre"}})"}},
         "Prefab/x",
         "Prefab/x.json: /text/alignment: unknown alignment \"centre\""},
        {"not JSON", {{"Prefab/x", "{\"name\": "}}, "Prefab/x", "Prefab/x.json: not valid JSON"},
    };
    for (const ErrorCase& c : cases) {
        // Nearly all cases reuse the path "Prefab/x". A new root per case keeps a template parsed
        // for one case from answering the next, and the fixture's root returns at the end of each
        // pass.
        testassets::TempAssets own;  // fresh files per case
        for (const auto& [path, text] : c.files) own.Json(path, text);
        std::string error = ErrorOf(c.path);
        // The label is printed with the error because all cases share this one assertion and its
        // line alone would not tell them apart.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.label << "\n  got: " << error;
        // A failed build leaves nothing live behind.
        EXPECT_EQ(LiveTopLevel(), 0) << c.label;
        engine.Step(0.016f);
    }
}

// Follows one widget through the layers that can set a field, weakest first: the style, the
// widget's own fields, then what the using node says, either directly or through "set".
TEST_F(TemplatesTest, ExpandsUseSetRepeatAndStyles) {
    assets.Json("Prefab/Styles", R"({"body": {"fontSize": 20, "color": "#00FF00"}})");
    assets.Json("Prefab/Widgets/card", R"({
        "name": "card", "size": [200, 300], "image": {"color": "#FF0000"},
        "children": [{"name": "title", "text": {"style": "body", "text": "卡片", "fontSize": 30}}]})");
    // The three cards test repeat together with use, step and set. The images test a count that
    // starts at 1, and "big" uses the same widget again with its own size and an extra child.
    assets.Json("Prefab/list", R"({"children": [
        {"repeat": 3, "name": "card_{i}", "use": "Widgets/card", "at": [-300, 100], "step": [300, -10],
         "set": {"title": {"text": {"text": "新"}}}},
        {"repeat": 2, "from": 1, "name": "img_{i}", "image": {}},
        {"name": "big", "use": "Widgets/card", "size": [400, 600], "children": [{"name": "badge"}]}]})");

    Node* root = Templates::Instantiate("Prefab/list", nullptr);
    ASSERT_EQ(root->name, "list(Clone)");
    std::vector<std::string> names;
    for (int i = 0; i < root->childCount(); ++i) names.push_back(root->child(i)->name);
    // Copies take the place of the repeated entry, so sibling order follows the file. With "from":
    // 1 and two repeats the names end in 1 and 2, not 0 and 1.
    EXPECT_EQ(names, (std::vector<std::string>{"card_0", "card_1", "card_2", "img_1", "img_2", "big"}));

    Node* card2 = root->Find("card_2");
    // The third copy is two steps from the start: x = -300 + 2 * 300 = 300 and y = 100 + 2 * -10 =
    // 80.
    EXPECT_EQ(card2->anchoredPosition, Vec2(300, 80));
    // The list gives no size for the cards, so the widget's own size comes through.
    EXPECT_EQ(card2->sizeDelta, Vec2(200, 300));
    // A six-digit colour carries no alpha and is read as opaque.
    EXPECT_EQ(card2->GetComponent<Image>()->color, Color(1, 0, 0, 1));
    Text& title = Bind<Text>(root, "card_2/title");
    // The set replaces just the text. The font size and colour checked next must survive it, which
    // shows that fields are merged one by one and the text block is not replaced as a whole.
    EXPECT_EQ(title.text, "新");
    EXPECT_EQ(title.fontSize, 30);              // the widget's own field beats its style
    EXPECT_EQ(title.color, Color(0, 1, 0, 1));  // the style's field stays when the widget says nothing

    // A set changes that use only: the cached widget is untouched for the next use.
    Node* big = root->Find("big");
    EXPECT_EQ(Bind<Text>(root, "big/title").text, "卡片");
    EXPECT_EQ(big->sizeDelta, Vec2(400, 600));
    // Children given beside "use" are added after the widget's own: "title" stays at index 0 and
    // "badge" comes at index 1.
    ASSERT_EQ(big->childCount(), 2);
    EXPECT_EQ(big->child(1)->name, "badge");
}

// Covers the forms a node field may take: anchors as a preset or as four numbers, scale as one
// number or a pair, and the defaults that apply when a field is left out.
TEST_F(TemplatesTest, AppliesNodeFields) {
    assets.Json("Prefab/n", R"({"children": [
        {"name": "fill", "anchor": "stretch"},
        {"name": "bar", "anchor": "topStretch", "pivot": [0.5, 1], "at": [0, -20]},
        {"name": "box", "anchor": [0.1, 0.2, 0.3, 0.2], "size": [50, 60], "scale": 2, "rot": 45},
        {"name": "flat", "scale": [0, 1], "active": false}]})");
    Node* root = Templates::Instantiate("Prefab/n", nullptr);
    Node* fill = root->Find("fill");
    EXPECT_EQ(fill->anchorMin, Vec2(0, 0));
    EXPECT_EQ(fill->anchorMax, Vec2(1, 1));
    EXPECT_EQ(fill->sizeDelta, Vec2(0, 0));  // a stretched axis fills its parent unless told
    Node* bar = root->Find("bar");
    EXPECT_EQ(bar->anchorMin, Vec2(0, 1));
    EXPECT_EQ(bar->anchorMax, Vec2(1, 1));
    // The size default is chosen per axis. "topStretch" spans x from 0 to 1, so the width is 0,
    // while both y anchors are 1, so the height falls back to 100.
    EXPECT_EQ(bar->sizeDelta, Vec2(0, 100));
    EXPECT_EQ(bar->pivot, Vec2(0.5f, 1));
    EXPECT_EQ(bar->anchoredPosition, Vec2(0, -20));
    Node* box = root->Find("box");
    // Four anchor numbers are read as min x, min y, max x, max y.
    EXPECT_EQ(box->anchorMin, Vec2(0.1f, 0.2f));
    EXPECT_EQ(box->anchorMax, Vec2(0.3f, 0.2f));
    // The x anchors differ (0.1 and 0.3), yet an explicit size is taken as written on both axes.
    EXPECT_EQ(box->sizeDelta, Vec2(50, 60));
    // A single number scales x and y alike and leaves z at 1.
    EXPECT_EQ(box->localScale, Vec3(2, 2, 1));
    EXPECT_FLOAT_EQ(box->localRotation, 45);
    Node* flat = root->Find("flat");
    // Zero is a valid scale and must not be mistaken for a field that was left out. A pair also
    // leaves z at 1.
    EXPECT_EQ(flat->localScale, Vec3(0, 1, 1));
    // Find returned this node although it is inactive, and switching a child off leaves the root
    // active.
    EXPECT_FALSE(flat->activeSelf());
    EXPECT_TRUE(root->activeSelf());
}

// A link is a path from the node that carries the field: ".." on t0 is "tabs", and "fill" on the
// bar is its own child. The bar and the list name nodes that stand further down in the file, so
// links can be resolved only once those nodes exist.
TEST_F(TemplatesTest, ResolvesLinksBetweenNodes) {
    assets.Json("Prefab/links", R"({"children": [
        {"name": "tabs", "toggleGroup": {"allowSwitchOff": true}, "children": [
            {"name": "t0", "toggle": {"group": "..", "isOn": true}},
            {"name": "t1", "toggle": {"group": "..", "isOn": true}},
            {"name": "t2", "toggle": {"group": ".."}}]},
        {"name": "bar", "slider": {"fillRect": "fill", "minValue": 0, "maxValue": 4, "value": 1},
         "children": [{"name": "fill", "anchor": "stretch"}]},
        {"name": "list", "scroll": {"content": "view/content", "viewport": "view"},
         "children": [{"name": "view", "mask": {}, "children": [{"name": "content"}]}]}]})");
    Node* root = Templates::Instantiate("Prefab/links", nullptr);

    auto& group = Bind<ToggleGroup>(root, "tabs");
    ASSERT_EQ(group.toggles().size(), 3u);
    // Both t0 and t1 ask to be on. allowSwitchOff lets a group have no active toggle, but never
    // two at once.
    ASSERT_EQ(group.ActiveToggles().size(), 1u);  // the later "on" turned the earlier off
    EXPECT_EQ(group.ActiveToggles()[0]->node()->name, "t1");

    auto& slider = Bind<Slider>(root, "bar");
    EXPECT_EQ(slider.fillRect(), root->Find("bar/fill"));
    EXPECT_FLOAT_EQ(slider.value(), 1);
    // The fill's right anchor is the value's share of the range: (1 - 0) / (4 - 0) = 0.25.
    EXPECT_FLOAT_EQ(root->Find("bar/fill")->anchorMax.x, 0.25f);

    auto& scroll = Bind<ScrollRect>(root, "list");
    EXPECT_EQ(scroll.content(), root->Find("list/view/content"));
    EXPECT_EQ(scroll.viewport(), root->Find("list/view"));
}

// Records what it saw on waking: the template must be complete by then.
class WakeProbe : public ComponentOf<WakeProbe> {
  public:
    // Static because the registry's factory creates the instances and the test holds no pointer to
    // them. The count runs on between templates, so it is set to 0 before the first build.
    static inline int awakes = 0;
    // Written on each Awake as "label:text", so it shows only the latest wake.
    static inline std::string seen;
    std::string label;
    // Looks from its own node up to the parent and down to a sibling's label. If waking happened
    // while nodes were still being built, a sibling further down the file would not be there and
    // "missing" would be recorded.
    void Awake() override {
        ++awakes;
        Node* later = node()->parent()->Find("later/label");
        Text* t = later ? later->GetComponent<Text>() : nullptr;
        seen = label + ":" + (t ? t->text : std::string("missing"));
    }
};

// Covers when behaviours wake and how they are registered: with a factory that reads fields, or as
// a plain type that has none.
TEST_F(TemplatesTest, BehavioursWakeOnceTheWholeTreeExists) {
    ComponentRegistry::Register("WakeProbe", ComponentRegistry::Factory([](const nlohmann::json& fields) {
                                    auto p = std::make_unique<WakeProbe>();
                                    // The label is optional: without it the string is empty, as
                                    // for the template that gives only the behaviour's name.
                                    p->label = fields.value("label", "");
                                    return p;
                                }));
    assets.Json("Prefab/wake", R"({"children": [
        {"name": "first", "behaviour": {"type": "WakeProbe", "label": "p"}},
        {"name": "later", "children": [{"name": "label", "text": {"text": "ready"}}]}]})");
    assets.Json("Prefab/sleep",
                R"({"active": false, "children": [{"name": "a", "behaviour": "WakeProbe"}]})");

    WakeProbe::awakes = 0;
    Templates::Instantiate("Prefab/wake", nullptr);
    EXPECT_EQ(WakeProbe::awakes, 1);
    // "p" came from the JSON fields and "ready" from the node after the probe's own, so both the
    // fields and the rest of the tree were in place before Awake.
    EXPECT_EQ(WakeProbe::seen, "p:ready");

    // An inactive template root stays asleep until shown.
    Node* sleeping = Templates::Instantiate("Prefab/sleep", nullptr);
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_EQ(WakeProbe::awakes, 1);
    sleeping->SetActive(true);
    // One wake from the first template and one from this one, which came with SetActive and not
    // with the build.
    EXPECT_EQ(WakeProbe::awakes, 2);
    // Registrations outlast the fixture, so the name is freed for other tests.
    ComponentRegistry::Unregister("WakeProbe");

    // A behaviour registered without fields refuses fields.
    ComponentRegistry::Register<WakeProbe>("PlainProbe");
    assets.Json("Prefab/fields", R"({"behaviour": {"type": "PlainProbe", "speed": 2}})");
    EXPECT_NE(ErrorOf("Prefab/fields")
                  .find("Prefab/fields.json: /behaviour: behaviour \"PlainProbe\" takes no fields"),
              std::string::npos)
        << ErrorOf("Prefab/fields");
    ComponentRegistry::Unregister("PlainProbe");
}

// Tells two kinds of sharing apart: the parsed file is shared between builds, the nodes made from
// it are not.
TEST_F(TemplatesTest, ParsesOnceAndBuildsIndependentCopies) {
    assets.Json("Prefab/p", R"({"children": [{"name": "label", "text": {"text": "one"}}]})");
    Node* a = Templates::Instantiate("Prefab/p", nullptr);
    Bind<Text>(a, "label").text = "changed";
    // The same file is rewritten under the same root, so the next build can show whether it reads
    // the disk or the cache.
    assets.Json("Prefab/p", R"({"children": [{"name": "label", "text": {"text": "two"}}]})");
    // Passing the first copy as parent puts the second one beneath it. The name still comes from
    // the template alone.
    Node* b = Templates::Instantiate("Prefab/p", a);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(b->name, "p(Clone)");
    EXPECT_EQ(Bind<Text>(b, "label").text, "one");  // cached, and not the first copy's edited value
    // Drops the parsed templates, so the following build reads the file again and finds "two".
    Templates::Reset();
    EXPECT_EQ(Bind<Text>(Templates::Instantiate("Prefab/p", nullptr), "label").text, "two");
}

// Bind hands out the very component on the node, not a copy, and its errors say which template,
// path and component type did not match.
TEST_F(TemplatesTest, BindNamesTemplatePathAndComponent) {
    assets.Json("Prefab/gamePanel",
                R"({"children": [{"name": "top", "children": [{"name": "gold", "text": {}}]}]})");
    Node* root = Templates::Instantiate("Prefab/gamePanel", nullptr);
    EXPECT_EQ(&Bind<Text>(root, "top/gold"), root->Find("top/gold")->GetComponent<Text>());
    // An empty path stands for the root itself.
    EXPECT_EQ(BindNode(root, ""), root);

    // Takes any callable, so calls with different return types can share it, and gives a fixed
    // text when nothing is thrown.
    auto message = [&](auto fn) -> std::string {
        try {
            fn();
        } catch (const ResourceError& e) {
            return e.what();
        }
        return "(no error)";
    };
    EXPECT_EQ(message([&] { BindNode(root, "top/diamond"); }),
              "template gamePanel(Clone): no node \"top/diamond\"");
    EXPECT_EQ(message([&] { Bind<Button>(root, "top/gold"); }),
              "template gamePanel(Clone): node \"top/gold\" has no Button");
    // A null root must end in a readable error and not in a crash, and there is no template name
    // to report.
    EXPECT_NE(message([&] { BindNode(nullptr, "x"); }).find("no template root"), std::string::npos);
}

}  // namespace
