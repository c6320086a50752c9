#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/PieceInfo.h"

namespace fb {
class Component;
class Engine;
class SceneObject;
struct ComponentType;
}  // namespace fb
class ControllerFollowFinger;
class GameManager;
class Player;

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

  // What it sees of the level's pieces from a runner standing at `at`, as each frame does
  // before it acts: it reads them by what their types describe of themselves.
  struct Sight {
    Threat threat;
    const std::vector<Obstacle>& obstacles;
  };
  Sight lookFrom(fb::Vec3 at);

 private:
  // A live part whose type tells a player how it stands, seen this frame.
  struct Seen {
    const fb::Component* part;
    const fb::PieceInfo* piece;
    fb::PieceDanger danger;
  };
  // How a turning part that can still kill is dealt with.
  struct Sweep {
    Obstacle area;
    bool mustFreeze = false;  // no lane keeps clear of it
    float aim = 0;            // where to fire from when it must be frozen
    fb::Vec3 at{0.0f};        // where it counts as being, for its distance
  };

  static Sweep sweepOf(const fb::Component& part, const fb::PieceInfo& piece);
  // The live components of these types, type by type, each in the scene's order.
  void find(const std::vector<const fb::ComponentType*>& types, std::vector<const fb::Component*>& out) const;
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
  Threat threatAhead(fb::Vec3 at) const;
  void findObstacles(fb::Vec3 at);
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
  // The types whose description gives a player something to do about them: hazards that
  // tell how they stand, coins to pick up, pools to keep to the middle by.
  std::vector<const fb::ComponentType*> hazardTypes_;
  std::vector<const fb::ComponentType*> pickupTypes_;
  std::vector<const fb::ComponentType*> centredTypes_;
  // Reused each frame, so looking at the scene allocates nothing once warm.
  std::vector<Seen> hazards_;
  mutable std::vector<const fb::Component*> found_;
  std::vector<Obstacle> obstacles_;
  // Where the threat of the previous frame was, to tell where a sliding box is heading.
  const fb::SceneObject* lastThreat_ = nullptr;
  float lastThreatX_ = 0;
};
