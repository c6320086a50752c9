#pragma once
// Simple-minded players for whole runs of a level (see LevelRun.h): each feeds the pointer
// before every frame as a hand on the screen would, without the game's autoplay. The naive
// ones play blind; the newcomer looks at the track as a first-time player does.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameManager.h"
#include "core/GameState.h"
#include "level_objects/Box_Target.h"
#include "level_objects/Box_Target_02.h"
#include "level_objects/Coin.h"
#include "level_objects/Lava_Cube.h"
#include "level_objects/Rot.h"
#include "level_objects/Rot_01.h"
#include "level_objects/Rot_03.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "player/ControllerFollowFinger.h"
#include "player/Player.h"

namespace testsupport {

// Where a hand rests on the screen: the middle across, a third of the way down (below the
// HUD), as the autoplay holds it.
inline fb::Vec2 screenMiddle(fb::Engine& engine) {
  return fb::Vec2(static_cast<float>(engine.input().screenWidth()) * 0.5f,
                  static_cast<float>(engine.input().screenHeight()) * 0.3f);
}

inline bool inPlay() {
  const GameManager* game = GameManager::Instance();
  return game && game->gameState == GameState::Play;
}

// The blind patterns. Each starts the run the only way a run starts, with a touch on the
// level (the run waits for one), and then:
enum class NaivePattern {
  // the finger stays down in the middle for the whole level: it never steers and never fires;
  HeldStill,
  // the touch that started the run is lifted at once and the screen is not touched again;
  // the run takes that touch as its start only, so the beam never fires either;
  NoTouch,
  // a tap (0.1 s down) in the middle every half second, whatever is on the track.
  BlindTap,
};

inline const char* patternName(NaivePattern p) {
  switch (p) {
    case NaivePattern::HeldStill:
      return "a finger held still in the middle";
    case NaivePattern::NoTouch:
      return "no touch after the one that starts the run";
    case NaivePattern::BlindTap:
      return "a blind tap every half second in the middle";
  }
  return "";
}

class NaivePlayer {
 public:
  static constexpr int kTapEvery = 30;  // frames: half a second
  static constexpr int kTapHeld = 6;    // frames: a tenth of a second

  NaivePlayer(fb::Engine& engine, NaivePattern pattern) : engine_(engine), pattern_(pattern) {}

  void beforeFrame() {
    const bool started = started_ || inPlay();
    started_ = started;
    bool wantDown = true;
    switch (pattern_) {
      case NaivePattern::HeldStill:
        break;
      case NaivePattern::NoTouch:
        // Held only until the run has taken the touch.
        wantDown = !started;
        break;
      case NaivePattern::BlindTap:
        wantDown = frame_ % kTapEvery < kTapHeld;
        break;
    }
    ++frame_;
    if (wantDown && !down_) engine_.input().pointerDown(screenMiddle(engine_));
    if (!wantDown && down_) engine_.input().pointerUp(screenMiddle(engine_));
    down_ = wantDown;
  }

 private:
  fb::Engine& engine_;
  NaivePattern pattern_;
  int frame_ = 0;
  bool down_ = false;
  bool started_ = false;
};

// A first-time player who has read the hint and nothing else: it keeps the finger down and
// drags towards the next coin it sees, and lifts the finger as soon as something warm that
// the beam can freeze is within the beam's reach, until that is cold or the gauge is dry.
class NewcomerPlayer {
 public:
  static constexpr float kBeamReach = 12.0f;
  static constexpr float kCoinSight = 12.0f;
  static constexpr float kDryGauge = 0.05f;
  static constexpr float kRefilled = 0.99f;
  static constexpr float kMaxFingerStep = 40.0f;  // pixels a frame: a hand, not a jump

  explicit NewcomerPlayer(fb::Engine& engine) : engine_(engine), finger_(screenMiddle(engine)) {}

  void beforeFrame() {
    GameManager* game = GameManager::Instance();
    const Player* player = game && inPlay() ? game->player.get() : nullptr;
    if (!player) {
      press();
      return;
    }
    const fb::Vec3 at = player->object().position();
    // Once the gauge has run dry the beam stays locked out until it has filled again, which
    // the gauge shows: the finger stays down until then.
    if (player->shoot_bal <= kDryGauge) drained_ = true;
    if (player->shoot_bal >= kRefilled) drained_ = false;
    const bool canFire = player->allowshoot && !drained_;
    if (warmInReach(at) && canFire) {
      if (down_) engine_.input().pointerUp(finger_);
      down_ = false;
      return;
    }
    // A touch anchors the drag where it lands; the drag starts on the next frame.
    if (press()) return;
    if (const ControllerFollowFinger* steering = game->horder.get()) steerTowards(*steering, coinAhead(at));
  }

 private:
  // Puts the finger down, back in the middle of the screen as a hand comes back to it;
  // false when it already was down.
  bool press() {
    if (down_) return false;
    finger_ = screenMiddle(engine_);
    engine_.input().pointerDown(finger_);
    down_ = true;
    return true;
  }

  bool ahead(fb::Vec3 runner, fb::Vec3 p) const { return p.z > runner.z - 0.5f && p.z < runner.z + kBeamReach; }

  bool warmInReach(fb::Vec3 runner) {
    fb::Scene& scene = engine_.scene();
    boxes_.clear();
    scene.findComponents<Box_Target>(boxes_);
    for (const Box_Target* b : boxes_)
      if (!(b->surve && b->cube_des) && ahead(runner, b->object().position())) return true;
    standing_.clear();
    scene.findComponents<Box_Target_02>(standing_);
    for (const Box_Target_02* b : standing_)
      if (b->fillAmount >= Box_Target_02::kBrittleBelow && ahead(runner, b->object().position())) return true;
    lava_.clear();
    scene.findComponents<Lava_Cube>(lava_);
    for (const Lava_Cube* l : lava_)
      if (l->fillAmount >= Lava_Cube::kSolidBelow && ahead(runner, l->object().position())) return true;
    bars_.clear();
    scene.findComponents<Rot>(bars_);
    for (const Rot* r : bars_)
      if (static_cast<double>(r->ami) >= Rot_01::kFreezesBelow && ahead(runner, r->object().position())) return true;
    sweepers_.clear();
    scene.findComponents<Rot_03>(sweepers_);
    for (const Rot_03* r : sweepers_)
      if (static_cast<double>(r->ami) >= Rot_03::kFreezesBelow && ahead(runner, r->object().position())) return true;
    return false;
  }

  // The x of the nearest coin still to pick up ahead, or the middle of the track.
  float coinAhead(fb::Vec3 runner) {
    coins_.clear();
    engine_.scene().findComponents<Coin>(coins_);
    float nearest = kCoinSight;
    float goal = 0.0f;
    for (const Coin* coin : coins_) {
      const fb::BoxCollider* trigger = coin->object().getComponent<fb::BoxCollider>();
      if (trigger && !trigger->enabled()) continue;
      const fb::Vec3 p = coin->object().position();
      const float dz = p.z - runner.z;
      if (dz < 0.5f || dz >= nearest) continue;
      nearest = dz;
      goal = p.x;
    }
    return goal;
  }

  // Drags so that the steering marker comes to `goal` across the track.
  void steerTowards(const ControllerFollowFinger& steering, float goal) {
    const fb::SceneObject* marker = steering.indicatorChild.get();
    if (!marker || steering.moveStepUnit.x == 0.0f) return;
    const float width = static_cast<float>(engine_.input().screenWidth());
    const float error = goal - marker->localPosition().x;
    const float step = std::clamp(error * width / steering.moveStepUnit.x, -kMaxFingerStep, kMaxFingerStep);
    const float x = std::clamp(finger_.x + step, 1.0f, width - 1.0f);
    if (x == finger_.x) return;
    finger_.x = x;
    engine_.input().pointerMove(finger_);
  }

  fb::Engine& engine_;
  fb::Vec2 finger_;
  bool down_ = false;
  bool drained_ = false;
  std::vector<Box_Target*> boxes_;
  std::vector<Box_Target_02*> standing_;
  std::vector<Lava_Cube*> lava_;
  std::vector<Rot*> bars_;
  std::vector<Rot_03*> sweepers_;
  std::vector<Coin*> coins_;
};

}  // namespace testsupport
