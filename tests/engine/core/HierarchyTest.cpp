/*
 * Checks the node tree as a structure: lookup by path, order among siblings, and moves between
 * parents. The first two tests use bare nodes on the stack, and the last needs an engine because
 * its moves also wake and silence a component and fall back to the active scene's root. Refused
 * moves are logged rather than thrown and leave the tree as it was.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "tests/engine/core/Probe.h"

namespace eng {
namespace {

TEST(NodeHierarchy, FindByPathAndIndexedSegments) {
    Node root("root");
    Node* a = root.CreateChild("a");
    Node* b = a->CreateChild("b");
    Node* c = b->CreateChild("c");
    Node* item0 = a->CreateChild("item");
    Node* other = a->CreateChild("other");
    Node* item1 = a->CreateChild("item");
    Node* hidden = item1->CreateChild("hidden");
    hidden->SetActive(false);
    (void)other;

    struct Case {
        const char* path;
        Node* want;
    };
    // An index in brackets counts only children with that name: a holds b, item, other, item, so
    // item[1] is its fourth child. A malformed or empty segment finds nothing, while an empty path
    // is the start node itself.
    const Case cases[] = {
        {"a/b/c", c},
        {"a/b", b},
        {"a/item", item0},  // the first of that name
        {"a/item[0]", item0},
        {"a/item[1]", item1},
        {"a/item[1]/hidden", hidden},  // inactive nodes are found too
        {"a/item[2]", nullptr},
        {"a/item[-1]", nullptr},
        {"a/item[x]", nullptr},
        {"a/b/c/d", nullptr},
        {"a//b", nullptr},
        {"/a", nullptr},
        {"a/", nullptr},
        {"B", nullptr},  // names are case-sensitive
        {"", &root},
    };
    for (const Case& k : cases) EXPECT_EQ(root.Find(k.path), k.want) << k.path;

    // Path writes no index, so it does not tell same-named siblings apart: hidden sits under the
    // second item. The round trip below uses c, whose names are unique.
    EXPECT_EQ(hidden->Path(), "a/item/hidden");
    EXPECT_EQ(root.Path(), "");
    EXPECT_EQ(root.Find(c->Path()), c);
    EXPECT_TRUE(c->IsChildOf(a));
    EXPECT_TRUE(c->IsChildOf(c));
    EXPECT_FALSE(a->IsChildOf(c));
    EXPECT_EQ(a->child(-1), nullptr);
    EXPECT_EQ(a->child(a->childCount()), nullptr);
    EXPECT_EQ(a->child(0), b);

    // Without an engine too, a destroyed node leaves its parent at once.
    Destroy(item1);
    EXPECT_FALSE(hidden->IsAlive());
    EXPECT_EQ(root.Find("a/item[1]"), nullptr);
    EXPECT_EQ(root.Find("a/item"), item0);
    EXPECT_EQ(a->childCount(), 3);
}

TEST(NodeHierarchy, SiblingIndexIsClamped) {
    Node root("root");
    for (const char* n : {"n0", "n1", "n2", "n3"}) root.CreateChild(n);
    auto order = [&root] {
        std::string s;
        for (int i = 0; i < root.childCount(); ++i) s += root.child(i)->name + " ";
        return s;
    };
    struct Case {
        const char* node;
        int index;
        const char* want;
    };
    // The rows build on each other, each starting from the order the last one left. The index is
    // the place after the move: n0 to 2 gives n1 n2 n0 n3. Values out of range go to the nearest
    // end.
    const Case cases[] = {
        {"n0", 2, "n1 n2 n0 n3 "},
        {"n3", -5, "n3 n1 n2 n0 "},
        {"n1", 99, "n3 n2 n0 n1 "},
        {"n2", 2, "n3 n0 n2 n1 "},
    };
    for (const Case& c : cases) {
        root.Find(c.node)->SetSiblingIndex(c.index);
        EXPECT_EQ(order(), c.want) << c.node << " -> " << c.index;
    }
    root.Find("n1")->SetAsFirstSibling();
    root.Find("n3")->SetAsLastSibling();
    EXPECT_EQ(order(), "n1 n0 n2 n3 ");
    EXPECT_EQ(root.Find("n2")->GetSiblingIndex(), 2);
    root.SetSiblingIndex(3);  // a root has no siblings: nothing happens
    EXPECT_EQ(root.GetSiblingIndex(), 0);
}

TEST(NodeHierarchy, SetParentMovesOwnershipActivityAndRefusesCycles) {
    Engine engine;
    engine.RegisterScene(0, "main", nullptr);
    Scene& scene = engine.LoadScene(0);
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b");
    Node* x = b->CreateChild("x");
    Node* y = b->CreateChild("y");
    auto* probe = x->AddComponent<test::Probe>("X");
    test::TakeTrace();

    x->SetParent(a);
    EXPECT_EQ(x->parent(), a);
    EXPECT_EQ(b->childCount(), 1);
    EXPECT_EQ(scene.Find("a/x"), x);
    y->SetParent(a);
    EXPECT_EQ(a->child(1), y);  // goes to the end
    x->SetParent(a);            // same parent: nothing changes
    EXPECT_EQ(x->GetSiblingIndex(), 0);

    // Moving under an inactive parent deactivates; moving back reactivates.
    b->SetActive(false);
    // b is inactive now, so this move disables the probe and the next one enables it again. Awake
    // does not run a second time.
    x->SetParent(b);
    x->SetParent(a);
    EXPECT_EQ(test::TakeTrace(), (std::vector<std::string>{"X.OnDisable", "X.OnEnable"}));
    EXPECT_TRUE(probe->isActiveAndEnabled());

    LogCapture cap;
    // All three moves would break the tree, by making a loop or giving a root a parent, so each
    // logs one error and changes nothing.
    a->SetParent(x);  // under its own child
    a->SetParent(a);
    scene.root().SetParent(a);
    EXPECT_EQ(cap.Count(LogLevel::Error), 3);
    EXPECT_TRUE(cap.Contains("cannot go under itself or its own child 'a/x'"));
    EXPECT_TRUE(cap.Contains("is a root"));
    EXPECT_EQ(a->parent(), &scene.root());

    y->SetParent(nullptr);  // the active scene root
    EXPECT_EQ(scene.Find("y"), y);
    EXPECT_EQ(y->scene(), &scene);

    // Visit is pre-order and tolerates changes made on the way.
    std::string visited;
    // x is destroyed while a is being visited, before the walk goes down to a's children, so it is
    // not reached. b is visited although it is inactive.
    scene.root().Visit([&](Node& n) {
        visited += n.name + " ";
        if (n.name == "a") Destroy(n.Find("x"));
    });
    EXPECT_EQ(visited, "main a b y ");
}

}  // namespace
}  // namespace eng
