#pragma once
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/graphics/BlendPath.h"
#include "platform/graphics/CameraState.h"
#include "platform/loop/EngineSystem.h"
#include "platform/object/Ref.h"

namespace fb {

class FollowCamera;

// Runs the camera rigs after the after-frame calls and decides what the view sees: the
// shown rig with the highest priority (the later shown on a tie), blended smoothly for a
// short time whenever the live rig changes, round what the rigs follow (BlendPath). The
// sound's listener stands where that view is.
class GraphicsSystem : public EngineSystem {
 public:
  float blendTime = 0.8f;
  // With "ReducedMotion" set a change of rig is gentler: kGentleBlendFactor times as long and
  // straight from view to view, never swinging round what the rigs follow.
  static constexpr const char* kReducedMotionSetting = "ReducedMotion";
  static constexpr float kGentleBlendFactor = 1.75f;

  void afterLateUpdate(Engine& engine) override;
  void sceneLoaded(Scene& scene) override;

  // Rigs join while shown, so the frame never searches the scene for them.
  void add(FollowCamera& rig);
  void remove(FollowCamera& rig);

  // The view for this frame.
  const CameraState& view() const { return view_; }
  FollowCamera* liveRig() const { return live_; }
  const BlendPath& blendPath() const { return path_; }

 private:
  // Moves the rigs and blends the view towards the live one.
  void FollowView(Engine& engine);
  std::vector<FollowCamera*> rigs_;
  FollowCamera* live_ = nullptr;
  CameraState view_;
  CameraState blendFrom_;
  float blendLeft_ = 0.0f;
  float blendLength_ = 0.8f;  // of the blend under way
  BlendPath path_;
  bool goRound_ = false;
  bool liveCuts_ = false;        // the live rig cuts: so does leaving it, even once it is hidden
  Ref<SceneObject> liveFollow_;  // what the live rig followed, left out of the blend's pieces
  bool hasView_ = false;
};

}  // namespace fb
