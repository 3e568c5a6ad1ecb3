#pragma once
// A skeletal figure on a UI node: shows SkeletonData, plays one animation at a time on track 0 and is drawn
// by the renderer from its current pose (bone transforms in figure space, origin at the node's local origin).
//
// Life of a figure as game code drives it:
//   SetSkeletonData("SkeletonData/Role/role_3");   loads and initialises (setup pose, flipX = initialFlipX)
//   ClearTrack(0); SetToSetupPose();
//   SetAnimation(0, "walk", true)->OnComplete(...);   completes at the end of every loop
//   SetAnimation(0, "do", false)->OnComplete(...);    completes once, then holds its last frame
// The figure advances in its Update by Time::deltaTime() x timeScale. Completion listeners never run after
// the figure is destroyed, and an animation that was replaced or cleared never completes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/res/Material.h"

namespace eng {

class SkeletonFigure : public ComponentOf<SkeletonFigure> {
  public:
    static constexpr uint32_t kKind = kind::SkeletonFigure;
    struct BonePose {
        float x = 0, y = 0, rot = 0, sx = 1, sy = 1;
    };

    SkeletonFigure() { AddKind(kKind); }
    // A copy plays the same animation at the same time but without the original's completion listeners.
    SkeletonFigure(const SkeletonFigure& other);
    SkeletonFigure& operator=(const SkeletonFigure&) = delete;

    const char* TypeName() const override { return "SkeletonFigure"; }

    // ---- data ----
    // Loads data by resource path and initialises the figure; "" drops the data. Throws ResourceError when
    // the data does not exist.
    void SetSkeletonData(std::string_view path);
    // nullptr drops the data (and the track).
    void SetSkeletonData(SkeletonDataPtr data);
    const SkeletonDataPtr& skeletonData() const { return data_; }
    // The data's name ("role_3"), "" when the figure holds none.
    std::string skeletonDataName() const;
    bool IsValid() const { return data_ != nullptr; }
    // Rebuilds the figure from its data: setup pose, flipX = initialFlipX, track 0 cleared, then the starting
    // animation if one is set. Without overwrite it does nothing once the figure is built for its data.
    void Initialize(bool overwrite);

    // Applied by Initialize.
    bool initialFlipX = false;
    std::string startingAnimation;
    bool startingLoop = false;

    // ---- track 0 ----
    // Plays animation `name` from its start, replacing what played. An unknown name (or no data) logs an
    // error, keeps the current animation and returns an inactive entry that never completes. Only track 0
    // exists: another track throws std::out_of_range.
    TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
    // Stops the track; the pose stays as it was (SetToSetupPose resets it).
    void ClearTrack(int track);
    // The entry playing on the track, nullptr when none.
    TrackEntryPtr GetCurrent(int track) const;
    // The animation playing on track 0, "" when none.
    std::string currentAnimationName() const;
    float trackTime() const;
    // Every bone back to its setup values (the track keeps playing).
    void SetToSetupPose();

    // ---- look ----
    bool flipX = false;    // mirrored about the figure's origin
    float timeScale = 1;   // below 0 counts as 0
    Color color;           // tint of every slot
    MaterialPtr material;  // e.g. the grey material
    bool raycastTarget = true;

    // The setup pose's bounding box in node-local units (mirrored with flipX).
    SkeletonData::Bounds GetBounds() const;
    // Fits the node's rectangle to the bounds: its size becomes the bounds' size and its pivot the figure
    // origin, so the figure stays where it is drawn. Nothing happens without data or with empty bounds.
    void MatchRectToBounds();

    // ---- pose, for the renderer ----
    const std::vector<BonePose>& pose() const { return pose_; }
    // Each bone's transform into node-local space (flipX applied), parents before children.
    void ComputeBoneTransforms(std::vector<Affine>& out) const;

    // Advances the track by dt seconds (scaled by timeScale); Update calls it with the frame time.
    void Advance(float dt);
    void Update() override;
    void OnDestroy() override;

  private:
    SkeletonDataPtr data_;
    bool built_ = false;
    std::vector<BonePose> pose_;
    TrackEntryPtr entry_;
    const SkeletonData::Animation* animation_ = nullptr;  // of entry_, owned by data_

    void Apply(float time);
    void EndEntry();
    std::string Describe() const;
};

}  // namespace eng
