#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace fb {
class Engine;
class SceneObject;
}  // namespace fb
class Box_Target;
class Box_Target_02;
class ControllerFollowFinger;
class Coin;
class GameManager;
class Lava_Cube;
class Player;
class Rot;
class Rot_03;

// The game playing itself, for demos and end-to-end runs. Before each frame it looks at the
// scene, without touching it, and acts only as a player can: it presses the shown buttons
// through the same locator a scripted click uses, holds the finger down to steer and
// recharge, and lifts it to fire at warm hazards ahead.
class Autoplay {
 public:
  explicit Autoplay(fb::Engine& engine);
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Feeds this frame's pointer samples; call right before the engine's frame.
  void beforeFrame();

 private:
  // The nearest hazard within the beam's reach ahead of the runner that can still kill.
  struct Threat {
    bool found = false;
    float distance = 0;
    float x = 0;      // where it is across the track
    float lane = 0;   // the lane to fire from, within the runner's reach
    float width = 0;  // closer than this across, it is in the beam
    // Boxes and sweeper pieces take the beam only where they are; windmill bars sweep
    // through it wherever the runner is.
    bool needsAim = false;
    const fb::SceneObject* object = nullptr;  // compared only, to follow it between frames
  };
  // Something on the track that kills at a touch whatever the beam does: a lava puddle, a
  // rock, a box that has already knocked the runner back, the circle of a sweeper's piece
  // that a lane keeps clear of.
  struct Obstacle {
    float x = 0;
    float halfWidth = 0;
    float zNear = 0;
    float zFar = 0;
  };

  // How a sweeper's piece that can still kill is dealt with.
  struct Sweep {
    Obstacle area;
    bool mustFreeze = false;  // no lane keeps clear of it
    float aim = 0;            // where to fire from when it must be frozen
    fb::Vec3 at{0.0f};        // where it counts as being, for its distance
  };

  static Sweep sweepOf(const Rot_03& piece);
  bool pressButtons(GameManager& game);
  bool pressWhenReady(const std::string& name);
  bool takeMoreKeys();
  bool pressChest();
  bool shop();
  void startRun(GameManager& game);
  void run(GameManager& game);
  bool inBeamSoon(const Threat& threat, float x, float speed) const;
  float sidewaysSpeed(const Threat& threat);
  void steer(const ControllerFollowFinger& controller, float goal);
  float coinLane(const Player& player) const;
  float clearLane(const Player& player, float wanted) const;
  bool lavaAhead(const Player& player) const;
  Threat threatAhead(const Player& player);
  void findObstacles(const Player& player);
  void fingerDown(fb::Vec2 at);
  void fingerMove(fb::Vec2 at);
  void fingerUp();
  double now() const;

  fb::Engine& engine_;
  fb::Vec2 finger_{0.0f};
  bool down_ = false;
  bool firing_ = false;
  bool releaseClick_ = false;
  // Whether this title screen's visit to the shop is over.
  bool shopped_ = false;
  fb::Vec2 clickAt_{0.0f};
  double nextPressAt_ = 0;
  std::string candidate_;
  double candidateSince_ = 0;
  // Reused each frame, so looking at the scene allocates nothing once warm.
  std::vector<Box_Target*> boxes_;
  std::vector<Box_Target_02*> standingBoxes_;
  std::vector<Rot*> bars_;
  std::vector<Rot_03*> sweepers_;
  mutable std::vector<Coin*> coins_;
  mutable std::vector<Lava_Cube*> lava_;
  std::vector<Obstacle> obstacles_;
  // Where the threat of the previous frame was, to tell where a sliding box is heading.
  const fb::SceneObject* lastThreat_ = nullptr;
  float lastThreatX_ = 0;
};
