/*
 * Keeps the node tree in which a parent owns its children and components, while the links from
 * child to parent and scene are plain pointers. World position, rotation, scale and rectangle size
 * are not stored but worked out on request by walking up through the parents, so a change high up
 * is seen below at once. Activity changes go through PropagateActive, which settles the affected
 * components with SyncLifecycle. A summary of component kinds is kept for each subtree and must be
 * updated whenever a component or child joins or leaves. Destroy marks and detaches first, runs
 * callbacks next and hands the memory to the engine last, so raw pointers gathered before
 * callbacks stay readable during them.
 */
#include "engine/core/Node.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Path leaves out the topmost node, so a root or a detached node gives an empty path and is named
// by its plain name instead.
std::string Describe(const Node& n) {
    const std::string p = n.Path();
    return p.empty() ? n.name : p;
}

// "name[k]" -> (name, k); anything else -> (segment, -1).
std::pair<std::string_view, int> ParseSegment(std::string_view seg) {
    // The shortest indexed form has four characters, as in "a[0]".
    if (seg.size() < 4 || seg.back() != ']') return {seg, -1};
    const size_t open = seg.rfind('[');
    // Needs a name before the bracket and at least one character inside: "ab[]" has open = 2, and
    // 4 > 3 sends it back as a plain name.
    if (open == std::string_view::npos || open == 0 || open + 2 > seg.size() - 1) return {seg, -1};
    int k = 0;
    const char* first = seg.data() + open + 1;
    const char* last = seg.data() + seg.size() - 1;
    auto [ptr, ec] = std::from_chars(first, last, k);
    // The digits must fill the brackets completely. "a[1x]", "a[-1]" and a number too large for
    // int all fall back to being literal names.
    if (ec != std::errc() || ptr != last || k < 0) return {seg, -1};
    return {seg.substr(0, open), k};
}

// Under a parent scale of 0 no local scale can reach the wanted world scale, so the world value is
// stored as it is rather than dividing by zero.
void ScaleDiv(float& out, float world, float parent) {
    out = parent != 0 ? world / parent : world;
}

}  // namespace

// ---------------------------------------------------------------- Affine

Affine Affine::operator*(const Affine& o) const {
    // The result applies o first and this map second, so parents stand on the left. With a parent
    // scale of 2 at x = 10 and a child at x = 3, tx is 2 * 3 + 10 = 16. Depth takes no part in
    // rotation or scale; tz values just add up.
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine Affine::Inverse() const {
    const float det = a * d - b * c;
    Affine r;
    if (det == 0 || !std::isfinite(det)) {
        // A collapsed map (scale 0) has no inverse; undoing the translation keeps callers finite.
        r.tx = -tx;
        r.ty = -ty;
        r.tz = -tz;
        return r;
    }
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Uses the inverted linear part filled in just above, so these two lines must come after r.a
    // to r.d.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

Affine Affine::TRS(Vec3 t, float rotationDegrees, Vec3 scale) {
    float cs = 1, sn = 0;
    // Quarter turns are exact, so that a panel turned by 90 degrees lands on whole units.
    const float turn = std::fmod(rotationDegrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here, which lets negative
    // quarter turns reach the exact cases too.
    const float wrapped = turn < 0 ? turn + 360.0f : turn;
    if (wrapped == 0) {
        cs = 1, sn = 0;
    } else if (wrapped == 90) {
        cs = 0, sn = 1;
    } else if (wrapped == 180) {
        cs = -1, sn = 0;
    } else if (wrapped == 270) {
        cs = 0, sn = -1;
    } else {
        const float rad = rotationDegrees * kPi / 180.0f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Affine m;
    // Scale acts before rotation, so each axis column is multiplied by its own scale. A turn of 90
    // degrees with scale (2, 3) gives a = 0, b = 2, c = -3, d = 0.
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = t.x;
    m.ty = t.y;
    m.tz = t.z;
    return m;
}

// ---------------------------------------------------------------- Node: hierarchy

Node::Node(std::string n) : name(std::move(n)) {}

// Frees this node's components before any child node is freed.
Node::~Node() {
    components_.clear();
    children_.clear();
}

Node* Node::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Walks down one segment at a time without backtracking: the first matching child is followed even
// if a later sibling of the same name holds the rest of the path. "Row[1]/Label" takes the second
// child named Row, then its first Label. An empty path gives this node.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    if (path.empty()) return const_cast<Node*>(cur);
    size_t pos = 0;
    while (cur) {
        const size_t slash = path.find('/', pos);
        const std::string_view seg =
            path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        // A leading, trailing or doubled slash produces an empty segment, which matches nothing.
        if (seg.empty()) return nullptr;
        auto [segName, k] = ParseSegment(seg);
        const Node* next = nullptr;
        int seen = 0;
        for (auto& ch : cur->children_) {
            if (ch->name != segName) continue;
            if (k < 0 || seen == k) {
                next = ch.get();
                break;
            }
            ++seen;
        }
        cur = next;
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return const_cast<Node*>(cur);
}

// Leaves out the topmost node, so the result can be given to Find on that node. Where siblings
// share a name, such a lookup reaches the first of them.
std::string Node::Path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n && n->parent_; n = n->parent_) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name;
    }
    return out;
}

Node* Node::CreateChild(std::string childName) {
    auto c = std::make_unique<Node>(std::move(childName));
    Node* raw = c.get();
    raw->parent_ = this;
    raw->scene_ = scene_;
    // A child made under a destroyed node goes with it.
    if (!IsAlive()) raw->MarkDestroyed();
    children_.push_back(std::move(c));
    return raw;
}

// Passes ownership to the caller: dropping the returned pointer frees the node. Null means that it
// had no parent. The scene pointer is left as it was, so a caller that reattaches the node has to
// set it.
std::unique_ptr<Node> Node::TakeFromParent() {
    if (!parent_) return nullptr;
    auto& sibs = parent_->children_;
    for (auto it = sibs.begin(); it != sibs.end(); ++it) {
        if (it->get() == this) {
            // The pointer is moved out before the erase, which would otherwise delete this very
            // node.
            std::unique_ptr<Node> me = std::move(*it);
            sibs.erase(it);
            Node* old = parent_;
            parent_ = nullptr;
            // The old parent may have lost its only source of some kind bits, so they are
            // recomputed once the child is out of the list.
            old->RefreshSubtreeKinds();
            TreeChanged();
            return me;
        }
    }
    return nullptr;
}

// Can only switch bits on. Removing one needs RefreshSubtreeKinds, because another component or
// child may still supply it.
void Node::AddSubtreeKinds(uint32_t k) {
    // Every ancestor holds at least its children's bits, so the first one that already has them ends the
    // climb.
    for (Node* n = this; n && (n->subtreeKinds_ & k) != k; n = n->parent_) n->subtreeKinds_ |= k;
}

void Node::RecountKinds() {
    uint32_t own = 0;
    for (auto& c : components_)
        if (c->IsAlive()) own |= c->NodeKinds();
    componentKinds_ = own;
    RefreshSubtreeKinds();
    TreeChanged();
}

// Rebuilds each summary from the node's own kinds and its children's summaries. If own kinds are
// 01 and the child that supplied 10 has left, 11 becomes 01 and the climb goes on.
void Node::RefreshSubtreeKinds() {
    for (Node* n = this; n; n = n->parent_) {
        uint32_t k = n->componentKinds_;
        for (auto& ch : n->children_) k |= ch->subtreeKinds_;
        // An ancestor depends on this node only through this value, so if it is unchanged nothing
        // further up can change.
        if (k == n->subtreeKinds_) return;
        n->subtreeKinds_ = k;
    }
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (!newParent) {
        if (!Engine::HasCurrent() || !Engine::Current().HasActiveScene()) {
            log::Error("SetParent('" + Describe(*this) + "', nullptr): no scene is loaded to take it");
            return;
        }
        newParent = &Engine::Current().activeScene().root();
    }
    // Asking for the current parent changes nothing, not even the sibling order.
    if (newParent == parent_) return;
    if (!IsAlive() || !newParent->IsAlive()) {
        log::Error("SetParent: '" + Describe(*this) + "' or its new parent '" + Describe(*newParent) +
                   "' is destroyed");
        return;
    }
    if (!parent_) {
        log::Error("SetParent: '" + name +
                   "' is a root (a scene root or a node owned by code) and cannot be moved");
        return;
    }
    // IsChildOf counts a node as its own child, so this also catches moving a node under itself.
    // Either case would create a cycle and cut the subtree off from its owner.
    if (newParent->IsChildOf(this)) {
        log::Error("SetParent: '" + Describe(*this) + "' cannot go under itself or its own child '" +
                   Describe(*newParent) + "'");
        return;
    }
    // These four values depend on the old parent chain and must be read before the node is
    // detached.
    const bool wasActive = activeInHierarchy();
    const Vec3 worldPos = position();
    const float worldRot = worldRotation();
    const Vec3 worldScale = lossyScale();

    std::unique_ptr<Node> me = TakeFromParent();
    parent_ = newParent;
    newParent->children_.push_back(std::move(me));
    newParent->AddSubtreeKinds(subtreeKinds_);
    TreeChanged();
    SetSceneRecursive(newParent->scene_);
    // It may have come into the world from a tree owned by code: its components may start now.
    if (Engine::HasCurrent()) Engine::Current().WakeStarts();

    if (worldPositionStays) {
        // World rotation is a plain sum of angles, so the local one is a difference: a world angle
        // of 30 under a parent at 90 gives -60. Without worldPositionStays the local values are
        // kept and the node moves with its new parent.
        localRotation = worldRot - newParent->worldRotation();
        const Vec3 ps = newParent->lossyScale();
        ScaleDiv(localScale.x, worldScale.x, ps.x);
        ScaleDiv(localScale.y, worldScale.y, ps.y);
        ScaleDiv(localScale.z, worldScale.z, ps.z);
        SetPosition(worldPos);
    }
    // Comes last so that enable and disable callbacks see the final parent, scene and transform.
    PropagateActive(wasActive);
}

int Node::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sibs = parent_->children_;
    for (size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is clamped to the valid range and means the position after the move. Moving A to 2 in
// A, B, C, D first leaves B, C, D and then gives B, C, A, D.
void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sibs = parent_->children_;
    const int from = GetSiblingIndex();
    const int last = static_cast<int>(sibs.size()) - 1;
    const int to = index < 0 ? 0 : (index > last ? last : index);
    if (from == to) return;
    std::unique_ptr<Node> me = std::move(sibs[static_cast<size_t>(from)]);
    sibs.erase(sibs.begin() + from);
    sibs.insert(sibs.begin() + to, std::move(me));
    TreeChanged();
}

void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Node::SetAsLastSibling() {
    // SetSiblingIndex clamps this to the last position.
    SetSiblingIndex(INT_MAX);
}

// A node counts as a child of itself; a null ancestor gives false.
bool Node::IsChildOf(const Node* ancestor) const {
    if (!ancestor) return false;
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_) ch->SetSceneRecursive(s);
}

// The snapshot is taken after fn has run on this node, so children that fn adds here are visited
// as well. The raw pointers survive a Destroy inside fn because the memory is released later.
void Node::Visit(const std::function<void(Node&)>& fn) {
    fn(*this);
    // A snapshot, so that fn may add, move or destroy nodes; destroyed ones are skipped.
    std::vector<Node*> kids;
    kids.reserve(children_.size());
    for (auto& ch : children_) kids.push_back(ch.get());
    for (Node* ch : kids)
        if (ch->IsAlive()) ch->Visit(fn);
}

// ---------------------------------------------------------------- Node: activity

bool Node::activeInHierarchy() const {
    // A destroyed or switched-off node anywhere up the chain makes everything below it inactive.
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_ || !n->IsAlive()) return false;
    return true;
}

void Node::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Read before the flag flips, so that PropagateActive can tell a real change from one hidden
    // by an inactive parent, which causes no callbacks.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = on;
    TreeChanged();
    PropagateActive(wasActive);
}

// Does not test this node's own flag. It stops at children that are switched off, because their
// subtrees are inactive both before and after the change.
void Node::CollectActiveSubtree(std::vector<Node*>& out) {
    out.push_back(this);
    for (auto& ch : children_)
        if (ch->activeSelf_) ch->CollectActiveSubtree(out);
}

void Node::PropagateActive(bool wasActive) {
    if (!IsAlive() || activeInHierarchy() == wasActive) return;
    // Every node below whose own flag is on changes state with us; the others stay inactive.
    std::vector<Node*> nodes;
    CollectActiveSubtree(nodes);
    // Going inactive ends the routines of the affected nodes before their components are told;
    // they are not resumed on activation.
    if (wasActive && Engine::HasCurrent())
        for (Node* n : nodes) Engine::Current().StopRoutinesOf(n);
    // All components are gathered before the first callback, since callbacks may change the lists
    // being walked.
    std::vector<Component*> comps;
    for (Node* n : nodes)
        for (auto& c : n->components_) comps.push_back(c.get());
    // SyncLifecycle re-reads the state, so a callback that toggles or destroys things is followed correctly.
    for (Component* c : comps) c->SyncLifecycle();
}

// Only marks; nothing is detached or freed and no callback runs.
void Node::MarkDestroyedRecursive() {
    MarkDestroyed();
    for (auto& c : components_) c->MarkDestroyed();
    for (auto& ch : children_) ch->MarkDestroyedRecursive();
}

// ---------------------------------------------------------------- Node: rectangle transform

Vec2 Node::ParentSize() const {
    // A node without a parent has no area to stretch over, so its size is just sizeDelta.
    return parent_ ? parent_->RectSize() : Vec2{0, 0};
}

Vec2 Node::RectSize() const {
    return RectSizeIn(ParentSize());
}

Vec2 Node::RectSizeIn(Vec2 parentSize) const {
    // The anchors take a share of the parent and sizeDelta is added to it. With a parent 200 wide,
    // anchors from 0 to 1 and sizeDelta.x = -20 the width is 180; with both anchors equal,
    // sizeDelta is the size itself.
    return Mul(parentSize, anchorMax - anchorMin) + sizeDelta;
}

// Finds the point, in the parent's pivot-centred space, from which anchoredPosition is measured.
// For a parent 200 wide with pivot 0.5 the left edge is at -100; anchors from 0 to 1 and an own
// pivot of 0.25 give -100 + 50 = -50.
Vec2 Node::AnchorReference() const {
    if (!parent_) return {0, 0};
    const Vec2 ps = parent_->RectSize();
    const Vec2 parentMin = -Mul(parent_->pivot, ps);
    const Vec2 anchor{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return parentMin + Mul(ps, anchor);
}

Vec3 Node::localPosition() const {
    const Vec2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localZ_};
}

// Inverse of localPosition. What is stored is the offset from the anchors, so the local position
// shifts when the parent is resized later; depth is kept apart from this.
void Node::SetLocalPosition(Vec3 p) {
    anchoredPosition = p.xy() - AnchorReference();
    localZ_ = p.z;
}

Affine Node::ParentToWorld() const {
    return parent_ ? parent_->LocalToWorld() : Affine{};
}

Affine Node::LocalToWorld() const {
    // A root transform replaces both the node's own local values and everything above it.
    if (hasRootTransform_) return rootTransform_;
    return ParentToWorld() * Affine::TRS(localPosition(), localRotation, localScale);
}

Vec3 Node::position() const {
    // The local origin is the node's pivot point, not a corner of its rectangle.
    return LocalToWorld().Apply({0, 0, 0});
}

void Node::SetPosition(Vec3 world) {
    // Under a parent collapsed to scale 0, Inverse undoes only the translation, so the result
    // stays finite but may not land on the requested point.
    SetLocalPosition(ParentToWorld().Inverse().Apply(world));
}

// Angles in degrees are added without wrapping, so 270 under 180 reads as 450.
float Node::worldRotation() const {
    float r = 0;
    for (const Node* n = this; n; n = n->parent_) {
        if (n->hasRootTransform_) {
            // Takes the angle from the direction of the x axis column and stops, as the root
            // transform already stands for the whole chain above.
            r += std::atan2(n->rootTransform_.b, n->rootTransform_.a) * 180.0f / kPi;
            break;
        }
        r += n->localRotation;
    }
    return r;
}

// Multiplies the scales axis by axis and ignores rotations in between, so a turned child of an
// unevenly scaled parent gets only an approximation.
Vec3 Node::lossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Node* n = this; n; n = n->parent_) {
        if (n->hasRootTransform_) {
            const Affine& m = n->rootTransform_;
            // Column lengths give the scale of a root transform, so they are never negative; z is
            // left alone because the map holds no depth scale.
            s.x *= std::sqrt(m.a * m.a + m.b * m.b);
            s.y *= std::sqrt(m.c * m.c + m.d * m.d);
            break;
        }
        s.x *= n->localScale.x;
        s.y *= n->localScale.y;
        s.z *= n->localScale.z;
    }
    return s;
}

Vec3 Node::WorldToLocal(Vec3 world) const {
    return LocalToWorld().Inverse().Apply(world);
}

// Corners run from minimum x and y to maximum y, then maximum x and y, then minimum y. A 100 by 40
// rectangle with pivot (0.5, 0) spans local x from -50 to 50 and y from 0 to 40.
std::array<Vec3, 4> Node::GetWorldCorners() const {
    const Vec2 size = RectSize();
    const Vec2 lo = -Mul(pivot, size);
    const Vec2 hi = lo + size;
    const Affine m = LocalToWorld();
    return {m.Apply({lo.x, lo.y, 0}), m.Apply({lo.x, hi.y, 0}), m.Apply({hi.x, hi.y, 0}),
            m.Apply({hi.x, lo.y, 0})};
}

// Solves RectSizeIn for sizeDelta. With a parent 200 wide and anchors spanning half of it, a size
// of 150 stores 150 - 100 = 50. The pivot point stays in place and the edges move around it.
void Node::SetSizeWithCurrentAnchors(int axis, float size) {
    const Vec2 ps = ParentSize();
    if (axis == 0)
        sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
    else if (axis == 1)
        sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
    else
        log::Error("SetSizeWithCurrentAnchors on '" + Describe(*this) +
                   "': axis must be 0 (x) or 1 (y), not " + std::to_string(axis));
}

// ---------------------------------------------------------------- Node: components and routines

Component* Node::AttachComponent(std::unique_ptr<Component> c) {
    if (!c) {
        log::Error("AttachComponent on '" + Describe(*this) + "': the component is null");
        return nullptr;
    }
    Component* raw = c.get();
    raw->node_ = this;
    componentKinds_ |= raw->NodeKinds();
    AddSubtreeKinds(componentKinds_);
    TreeChanged();
    components_.push_back(std::move(c));
    // On a destroyed node the component is stored as destroyed too, without being registered or
    // synced here, and the caller still gets a pointer that is not null.
    if (!IsAlive()) {
        raw->MarkDestroyed();
        return raw;
    }
    if (Engine::HasCurrent()) Engine::Current().RegisterComponent(raw);
    // Runs after the node link, the kind bits and the registration are in place, because lifecycle
    // callbacks may already use them.
    raw->SyncLifecycle();
    return raw;
}

RoutineHandle Node::StartRoutine(RoutineStep step) {
    // The first step runs within this call. Starting needs a live engine and throws without one,
    // whereas the stop and query calls below quietly do nothing or return false.
    return Engine::Current().StartRoutine(this, Wait::NextFrame(), std::move(step), true);
}

RoutineHandle Node::StartRoutineAfter(Wait first, RoutineStep step) {
    return Engine::Current().StartRoutine(this, first, std::move(step), false);
}

void Node::StopRoutine(RoutineHandle h) {
    if (h && Engine::HasCurrent()) Engine::Current().StopRoutine(h);
}

void Node::StopAllRoutines() {
    if (Engine::HasCurrent()) Engine::Current().StopRoutinesOf(this);
}

bool Node::IsRoutineRunning(RoutineHandle h) const {
    return h && Engine::HasCurrent() && Engine::Current().IsRoutineRunning(h);
}

// ---------------------------------------------------------------- Destroy and Instantiate

void Destroy(Node* node) {
    if (!node || !node->IsAlive()) return;
    // Scene roots have no parent and belong to the engine or the scene, so their ownership could
    // not be taken here.
    if (!node->parent_ && Engine::HasCurrent()) {
        Engine& e = Engine::Current();
        if (node == &e.keptRoot() || (e.HasActiveScene() && node == &e.activeScene().root())) {
            log::Error("Destroy: '" + node->name + "' is a scene root; destroy its children instead");
            return;
        }
    }
    // Gathered before marking, since Visit skips destroyed children and would then miss the whole
    // subtree.
    std::vector<Node*> nodes;
    node->Visit([&nodes](Node& n) { nodes.push_back(&n); });
    std::vector<Component*> comps;
    for (Node* n : nodes)
        for (auto& c : n->components_) comps.push_back(c.get());

    // Mark first: Refs read empty from here on, and a callback below that destroys us again is a no-op.
    node->MarkDestroyedRecursive();
    Node::TreeChanged();
    if (Engine::HasCurrent())
        for (Node* n : nodes) Engine::Current().StopRoutinesOf(n);
    // Detached before the callbacks, so they no longer find it among its siblings. A parentless
    // node gives null here, and whoever owns it stays responsible for freeing it.
    std::unique_ptr<Node> owned = node->TakeFromParent();

    // Every OnDisable in the subtree runs before the first OnDestroy. The flag is cleared before
    // the call, so the same component cannot be disabled twice.
    for (Component* c : comps) {
        if (!c->enabledCalled_) continue;
        c->enabledCalled_ = false;
        detail::Dispatch([c] { return "OnDisable of " + c->Where(); }, [c] { c->OnDisable(); });
    }
    for (Component* c : comps) {
        // A component that never woke gets no OnDestroy.
        if (!c->awoken_) continue;
        detail::Dispatch([c] { return "OnDestroy of " + c->Where(); }, [c] { c->OnDestroy(); });
    }
    // The memory stays until the end of the frame: callers up the stack may still be inside these objects.
    if (owned) Engine::Dispose(std::move(owned));
}

void Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    Component* c = component;
    c->MarkDestroyed();
    Node::TreeChanged();
    std::unique_ptr<Component> owned;
    if (Node* n = c->node_) {
        for (auto it = n->components_.begin(); it != n->components_.end(); ++it) {
            if (it->get() == c) {
                owned = std::move(*it);
                n->components_.erase(it);
                break;
            }
        }
        // Runs after the erase so that bits supplied only by this component disappear from the
        // node and its ancestors.
        n->RecountKinds();
    }
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        detail::Dispatch([c] { return "OnDisable of " + c->Where(); }, [c] { c->OnDisable(); });
    }
    if (c->awoken_) detail::Dispatch([c] { return "OnDestroy of " + c->Where(); }, [c] { c->OnDestroy(); });
    if (owned) Engine::Dispose(std::move(owned));
}

// Returns a detached copy with no parent or scene, whose components are not registered or awake;
// Instantiate does those steps. Destroyed children and components are left out.
std::unique_ptr<Node> Node::CloneTree(const Node& src) {
    auto n = std::make_unique<Node>(src.name);
    n->anchorMin = src.anchorMin;
    n->anchorMax = src.anchorMax;
    n->pivot = src.pivot;
    n->anchoredPosition = src.anchoredPosition;
    n->sizeDelta = src.sizeDelta;
    n->localScale = src.localScale;
    n->localRotation = src.localRotation;
    n->localZ_ = src.localZ_;
    n->activeSelf_ = src.activeSelf_;
    for (auto& c : src.components_) {
        if (!c->IsAlive()) continue;
        std::unique_ptr<Component> copy = c->Clone();
        // A component whose Clone returns null is simply missing from the copy.
        if (!copy) continue;
        copy->node_ = n.get();
        n->componentKinds_ |= copy->NodeKinds();
        n->components_.push_back(std::move(copy));
    }
    // Bits are gathered from the bottom up as each finished child is added, so no climb through
    // ancestors is needed.
    n->subtreeKinds_ = n->componentKinds_;
    for (auto& ch : src.children_) {
        if (!ch->IsAlive()) continue;
        auto kid = CloneTree(*ch);
        kid->parent_ = n.get();
        n->subtreeKinds_ |= kid->subtreeKinds_;
        n->children_.push_back(std::move(kid));
    }
    return n;
}

// Bad arguments throw instead of being logged. The copy is finished before it is attached, so a
// node can be instantiated under itself without copying the copy.
Node* Instantiate(const Node& original, Node* parent) {
    if (!original.IsAlive())
        throw std::logic_error("Instantiate: the original '" + Describe(original) + "' is destroyed");
    if (!parent) {
        if (!Engine::HasCurrent() || !Engine::Current().HasActiveScene())
            throw std::logic_error("Instantiate('" + Describe(original) +
                                   "'): no parent given and no scene is loaded");
        parent = &Engine::Current().activeScene().root();
    }
    if (!parent->IsAlive())
        throw std::logic_error("Instantiate('" + Describe(original) + "'): the parent '" + Describe(*parent) +
                               "' is destroyed");
    // The whole copy is built before any of its components wakes, so their Awake sees the complete tree.
    std::unique_ptr<Node> copy = Node::CloneTree(original);
    // Only the top node is renamed; names below stay the same, so relative paths inside the copy
    // still work.
    copy->name = original.name + "(Clone)";
    Node* root = copy.get();
    root->parent_ = parent;
    parent->children_.push_back(std::move(copy));
    parent->AddSubtreeKinds(root->subtreeKinds_);
    Node::TreeChanged();
    root->SetSceneRecursive(parent->scene_);

    std::vector<Component*> comps;
    root->Visit([&comps](Node& n) {
        for (auto& c : n.components_) comps.push_back(c.get());
    });
    // All components are registered before the first one wakes, as an Awake may add or destroy
    // others in the tree.
    if (Engine::HasCurrent())
        for (Component* c : comps) Engine::Current().RegisterComponent(c);
    for (Component* c : comps) c->SyncLifecycle();
    // If a callback destroyed the copy, this still points to the node, now marked destroyed and
    // awaiting release.
    return root;
}

}  // namespace eng
