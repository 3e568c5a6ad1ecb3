/*
 * Plays one animation at a time on a set of bones and turns the pose into transforms.
 * SetSkeletonData stores the data and calls Initialize; SetAnimation makes a new entry_ and points
 * animation_ into data_. Advance moves the entry's time, has Apply write the pose and then runs
 * the completion listeners, while ComputeBoneTransforms reads the pose. entry_ and animation_
 * belong together, and EndEntry clears both before the data changes.
 */
#include "engine/anim/SkeletonFigure.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {

void CheckTrack(int track, const char* what) {
    if (track != 0)
        throw std::out_of_range(std::string("SkeletonFigure::") + what + ": track " + std::to_string(track) +
                                " does not exist (figures have track 0 only)");
}

}  // namespace

SkeletonFigure::SkeletonFigure(const SkeletonFigure& other)
    : ComponentOf<SkeletonFigure>(other),
      initialFlipX(other.initialFlipX),
      startingAnimation(other.startingAnimation),
      startingLoop(other.startingLoop),
      flipX(other.flipX),
      timeScale(other.timeScale),
      color(other.color),
      material(other.material),
      raycastTarget(other.raycastTarget),
      data_(other.data_),
      built_(other.built_),
      pose_(other.pose_),
      animation_(other.animation_) {
    // The copy gets its own entry: listeners belong to whoever asked the original to play.
    if (other.entry_) {
        entry_ = std::make_shared<TrackEntry>(other.entry_->animationName_, other.entry_->duration_,
                                              other.entry_->loop_);
        // With completed_ copied too, a finished animation that does not loop stays finished in
        // the copy and does not complete again.
        entry_->trackTime_ = other.entry_->trackTime_;
        entry_->completed_ = other.entry_->completed_;
    }
}

std::string SkeletonFigure::Describe() const {
    std::string where = node() ? node()->Path() : std::string("(no node)");
    return "SkeletonFigure \"" + where + "\"" + (data_ ? " (" + data_->path() + ")" : std::string());
}

void SkeletonFigure::SetSkeletonData(std::string_view path) {
    if (path.empty()) {
        SetSkeletonData(SkeletonDataPtr());
        return;
    }
    // Load throws before the figure is touched, so after a failure it still shows its old data.
    SetSkeletonData(SkeletonData::Load(path));
}

void SkeletonFigure::SetSkeletonData(SkeletonDataPtr data) {
    // animation_ points into the old data, so it is cleared before that data is let go.
    EndEntry();
    data_ = std::move(data);
    built_ = false;
    pose_.clear();
    if (data_) Initialize(true);
}

std::string SkeletonFigure::skeletonDataName() const {
    return data_ ? data_->name() : std::string();
}

void SkeletonFigure::Initialize(bool overwrite) {
    if (!data_ || (built_ && !overwrite)) return;
    EndEntry();
    // Set before SetAnimation, which calls Initialize while built_ is false; a starting animation
    // would otherwise recurse without end.
    built_ = true;
    flipX = initialFlipX;
    SetToSetupPose();
    if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

TrackEntryPtr SkeletonFigure::SetAnimation(int track, std::string_view name, bool loop) {
    CheckTrack(track, "SetAnimation");
    const SkeletonData::Animation* anim = data_ ? data_->FindAnimation(name) : nullptr;
    if (!anim) {
        std::string keeps = entry_ ? "keeps \"" + entry_->animationName() + "\"" : std::string("keeps none");
        log::Error(Describe() + ": " +
                   (data_ ? "no animation \"" + std::string(name) + "\""
                          : "holds no skeleton data to play \"" + std::string(name) + "\"") +
                   "; " + keeps);
        // Callers can chain OnComplete without a null check. This entry is not stored in entry_,
        // so Advance never reaches it.
        auto inert = std::make_shared<TrackEntry>(std::string(name), 0.0f, loop);
        inert->active_ = false;
        return inert;
    }
    // Comes before the new entry is made, because Initialize ends the current entry and may start
    // startingAnimation.
    if (!built_) Initialize(false);
    EndEntry();
    entry_ = std::make_shared<TrackEntry>(anim->name, anim->duration, loop);
    animation_ = anim;
    Apply(0);
    return entry_;
}

void SkeletonFigure::EndEntry() {
    if (entry_) entry_->active_ = false;
    entry_.reset();
    animation_ = nullptr;
}

void SkeletonFigure::ClearTrack(int track) {
    CheckTrack(track, "ClearTrack");
    EndEntry();
}

TrackEntryPtr SkeletonFigure::GetCurrent(int track) const {
    CheckTrack(track, "GetCurrent");
    return entry_;
}

std::string SkeletonFigure::currentAnimationName() const {
    return entry_ ? entry_->animationName() : std::string();
}

float SkeletonFigure::trackTime() const {
    return entry_ ? entry_->trackTime() : 0.0f;
}

void SkeletonFigure::SetToSetupPose() {
    pose_.clear();
    if (!data_) return;
    for (const SkeletonData::Bone& b : data_->bones()) pose_.push_back({b.x, b.y, b.rot, b.sx, b.sy});
}

// Works from the setup values, not the current pose, so repeated calls do not add up: a setup y of
// 60 with a key value of 5 gives 65 every time.
void SkeletonFigure::Apply(float time) {
    if (!animation_ || !data_) return;
    if (pose_.size() != data_->bones().size()) SetToSetupPose();
    for (const SkeletonData::Timeline& tl : animation_->timelines) {
        const SkeletonData::Bone& setup = data_->bones()[static_cast<size_t>(tl.bone)];
        BonePose& p = pose_[static_cast<size_t>(tl.bone)];
        float v = tl.ValueAt(time);
        switch (tl.property) {
            case SkeletonData::Property::X:
                p.x = setup.x + v;
                break;
            case SkeletonData::Property::Y:
                p.y = setup.y + v;
                break;
            case SkeletonData::Property::Rot:
                p.rot = setup.rot + v;
                break;
            case SkeletonData::Property::ScaleX:
                p.sx = setup.sx * v;
                break;
            case SkeletonData::Property::ScaleY:
                p.sy = setup.sy * v;
                break;
        }
    }
}

void SkeletonFigure::Advance(float dt) {
    if (!entry_ || !data_) return;
    float scale = timeScale > 0 ? timeScale : 0;  // also turns NaN into 0
    float step = dt > 0 ? dt * scale : 0;
    if (!std::isfinite(step)) step = 0;
    TrackEntryPtr entry = entry_;  // listeners may replace or clear it
    const float d = entry->duration_;
    bool complete = false;
    if (entry->loop_) {
        // fmod by zero would give NaN, so a loop without length completes once in each update
        // where time passes.
        if (d <= 0) {
            complete = step > 0;
        } else {
            // With d = 1.6, time 1.5 and step 0.2 give 1.7: one completion, and 0.1 carried into
            // the next loop. A step of 3.5 gives 5.0, still one completion, and leaves 0.2.
            float t = entry->trackTime_ + step;
            // One completion per update however many loops passed, as the frame only sees one.
            complete = t >= d;
            entry->trackTime_ = std::fmod(t, d);  // kept within one loop so float time never loses precision
        }
    } else {
        // Stopping at d holds the last frame. With a duration of 0 the single completion comes at
        // the first Advance, even if step is 0.
        entry->trackTime_ = std::min(entry->trackTime_ + step, d);
        complete = !entry->completed_ && entry->trackTime_ >= d;
        if (complete) entry->completed_ = true;
    }
    // Must precede the listeners: one may start another animation, which would then be posed at
    // the old entry's time.
    Apply(entry->trackTime_);
    if (!complete) return;
    // The listener list is fixed before the first runs; listeners added meanwhile wait for the next
    // completion.
    std::vector<std::function<void()>> listeners = entry->complete_;
    // Built up front, since a listener may change the data that Describe reads.
    const std::string context = Describe() + " \"" + entry->animationName_ + "\" complete";
    for (const auto& fn : listeners) {
        if (!IsAlive()) return;
        Engine::Guard(context, fn);
    }
}

void SkeletonFigure::Update() {
    Advance(Time::deltaTime());
}

void SkeletonFigure::OnDestroy() {
    // Callers may still hold the entry; clearing the list releases whatever its listeners
    // captured.
    if (entry_) entry_->complete_.clear();
    EndEntry();
}

SkeletonData::Bounds SkeletonFigure::GetBounds() const {
    if (!data_) return {};
    SkeletonData::Bounds b = data_->bounds();
    // Mirroring turns the right edge into the left one: x = -30, w = 80 spans -30 to 50, and
    // flipped it starts at -50.
    if (flipX) b.x = -(b.x + b.w);
    return b;
}

void SkeletonFigure::MatchRectToBounds() {
    Node* n = node();
    SkeletonData::Bounds b = GetBounds();
    if (!n || !data_ || b.w <= 0 || b.h <= 0) return;
    n->SetSizeWithCurrentAnchors(0, b.w);
    n->SetSizeWithCurrentAnchors(1, b.h);
    // The origin's position as a fraction of the box: x = -30, w = 80 gives 0.375, or 0.625 with
    // flipX. The size check above keeps the divisors above zero.
    n->pivot = {-b.x / b.w, -b.y / b.h};
}

void SkeletonFigure::ComputeBoneTransforms(std::vector<Affine>& out) const {
    out.clear();
    if (!data_) return;
    const auto& bones = data_->bones();
    out.reserve(bones.size());
    Affine root = Affine::TRS({0, 0, 0}, 0, {flipX ? -1.0f : 1.0f, 1, 1});
    // Parents come before children in bones, so out already holds the parent's transform when a
    // child needs it. The mirroring sits in root alone and reaches the other bones through their
    // parents.
    for (size_t i = 0; i < bones.size(); ++i) {
        BonePose p = i < pose_.size()
                         ? pose_[i]
                         : BonePose{bones[i].x, bones[i].y, bones[i].rot, bones[i].sx, bones[i].sy};
        Affine local = Affine::TRS({p.x, p.y, 0}, p.rot, {p.sx, p.sy, 1});
        const Affine& parent = bones[i].parent >= 0 ? out[static_cast<size_t>(bones[i].parent)] : root;
        out.push_back(parent * local);
    }
}

}  // namespace eng
