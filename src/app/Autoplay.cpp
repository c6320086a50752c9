#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/GameManager.h"
#include "core/PanelManager.h"
#include "core/ShopPanel.h"
#include "platform/input/ButtonLocator.h"
#include "platform/loop/Engine.h"
#include "platform/object/ComponentType.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "player/ControllerFollowFinger.h"
#include "player/Player.h"
#include "presentation/OutfitManager.h"
#include "progress/CoinManager.h"
#include "rewards/ChestPanel.h"
#include "rewards/ChestUI.h"

namespace {

// A player's reaction: a button is pressed once it has been pressable this long, and never
// sooner than this after the previous press.
constexpr double kReaction = 0.35;
// The beam reaches 12 ahead of the fire point; firing starts a little before that.
constexpr float kFireReach = 12.5f;
constexpr float kBehindGrace = 0.6f;
// Gauge levels: firing starts only with enough charge and stops before the lock-out.
constexpr float kFireStart = 0.3f;
constexpr float kFireStop = 0.04f;
// The lanes the runner keeps to: away from the deadly verges, inside the drag's range.
constexpr float kLaneLimit = 2.2f;
constexpr float kCoinLookAhead = 9.0f;
constexpr float kCoinReach = 2.6f;
// From a little before a lava pool to just past it the runner keeps to the middle.
constexpr float kLavaLookAhead = 10.0f;
constexpr float kLavaBehind = 4.0f;
// Pixels the finger moves at most per frame, so the drag looks like a hand's.
constexpr float kMaxFingerStep = 45.0f;
// Where the finger rests, as a share of the screen height (below the HUD, above the edge).
constexpr float kFingerHeight = 0.3f;
// A box is in the beam when their centres are closer than half a box and half a beam; one
// sliding in is fired at this long before it gets there.
constexpr float kAimTolerance = 0.75f;
constexpr float kLeadTime = 0.6f;
// Obstacles are looked at from just behind the runner to this far ahead.
constexpr float kObstacleBehind = 0.6f;
constexpr float kObstacleAhead = 9.0f;
// Closer than this, an obstacle also bars the way sideways.
constexpr float kObstacleNear = 3.0f;
constexpr float kDodgeDistance = 2.5f;
constexpr float kBodyClearance = 0.65f;
constexpr float kTrackHalfWidth = 3.5f;
constexpr float kLaneStep = 0.2f;
// Where a turning part is aimed at, as a share of its distance from the pivot.
constexpr float kSweepAim = 0.7f;
// A turning part is in the beam when its middle is closer to the runner's line than this.
constexpr float kPieceTolerance = 1.8f;

bool shown(const fb::Ref<fb::SceneObject>& o) { return o && o->activeInHierarchy(); }

// Still to be fired at.
bool threatening(fb::PieceDanger d) { return d == fb::PieceDanger::Freeze || d == fb::PieceDanger::Warm; }

}  // namespace

Autoplay::Autoplay(fb::Engine& engine) : engine_(engine) {
  for (const auto& type : engine_.types().all()) {
    if (!type->piece) continue;
    if (type->piece->danger) hazardTypes_.push_back(type.get());
    if (type->piece->pickup) pickupTypes_.push_back(type.get());
    if (type->piece->keepCentred) centredTypes_.push_back(type.get());
  }
  const fb::Input& input = engine_.input();
  finger_ = fb::Vec2(static_cast<float>(input.screenWidth()) * 0.5f,
                     static_cast<float>(input.screenHeight()) * kFingerHeight);
}

double Autoplay::now() const { return engine_.elapsedTime(); }

void Autoplay::fingerDown(fb::Vec2 at) {
  finger_ = at;
  engine_.input().pointerDown(at);
  down_ = true;
}

void Autoplay::fingerMove(fb::Vec2 at) {
  finger_ = at;
  engine_.input().pointerMove(at);
}

void Autoplay::fingerUp() {
  engine_.input().pointerUp(finger_);
  down_ = false;
}

void Autoplay::beforeFrame() {
  // A click is a press on one frame and its release on the next, as a scripted click is.
  if (releaseClick_) {
    engine_.input().pointerUp(clickAt_);
    releaseClick_ = false;
    down_ = false;
    return;
  }
  if (!engine_.hasScene()) return;
  GameManager* game = GameManager::Instance();
  if (!game || &game->object().scene() != &engine_.scene()) return;
  if (pressButtons(*game)) return;
  if (game->CheckState(GameState::Play)) {
    run(*game);
    return;
  }
  if (game->CheckState(GameState::Start)) {
    startRun(*game);
    return;
  }
  // The run is over: let go, and wait for the screen's buttons.
  if (down_) fingerUp();
  firing_ = false;
}

bool Autoplay::pressButtons(GameManager& game) {
  static const std::string kRetry = "RetryButton";
  static const std::string kNext = "NextButton";
  static const std::string kNoThanks = "NoThanksButton";
  static const std::string kPlay = "PlayButton";
  static const std::string kResume = "ResumeButton";
  static const std::string kCloseSettings = "CloseButton";
  // It never pauses or opens the settings itself, but a script or a player may have.
  if (pressWhenReady(kResume) || pressWhenReady(kCloseSettings)) return true;
  const GameState state = game.gameState;
  if (state == GameState::GameOver && pressWhenReady(kRetry)) return true;
  if (state == GameState::Completed && pressWhenReady(kNext)) return true;
  if (state == GameState::Completed && pressChest()) return true;
  // Out of keys: the room's gift of keys, as any player would take it, and then no thanks.
  if (state == GameState::Completed && takeMoreKeys()) return true;
  if (state == GameState::Completed && pressWhenReady(kNoThanks)) return true;
  if (state != GameState::Start) shopped_ = false;
  if (state == GameState::Start && shop()) return true;
  if (state == GameState::Start && pressWhenReady(kPlay)) return true;
  return false;
}

// On the title screen, as a player with coins to spend would: into the shop, the cheapest
// look the wallet covers bought, and out again before playing.
bool Autoplay::shop() {
  if (shopped_) return false;
  ShopPanel* panel = engine_.scene().findComponent<ShopPanel>(true);
  const OutfitManager* outfits = OutfitManager::Instance();
  GameManager* game = GameManager::Instance();
  if (!panel || !outfits || !game || !game->coinManager) return false;
  const int wallet = game->coinManager->GetTotalCoin();
  OutfitKind kind = OutfitKind::Body;
  int item = -1;
  for (int k = 0; k < kOutfitKindCount; ++k) {
    const auto candidate = static_cast<OutfitKind>(k);
    for (int i = 0; i < outfits->Count(candidate); ++i) {
      const int price = outfits->Price(candidate, i);
      if (outfits->IsOwned(candidate, i) || price > wallet) continue;
      if (item < 0 || price < outfits->Price(kind, item)) {
        kind = candidate;
        item = i;
      }
    }
  }
  if (!panel->IsOpen()) {
    if (item < 0) {
      shopped_ = true;
      return false;
    }
    return pressWhenReady("ShopButton");
  }
  if (item < 0) {
    if (pressWhenReady("ShopCloseButton")) return true;
    shopped_ = !panel->IsOpen();
    return !shopped_;
  }
  if (panel->Kind() != kind) return pressWhenReady("Tab" + std::string(OutfitKindName(kind)));
  if (panel->Selected() != item) return pressWhenReady("ShopItem" + std::to_string(item));
  return pressWhenReady("ShopBuyButton");
}

bool Autoplay::takeMoreKeys() {
  const ChestPanel* room = engine_.scene().findComponent<ChestPanel>();
  if (!room || room->AdditionalKeysTaken()) return false;
  return pressWhenReady("AdditionalKeyButton");
}

// One closed chest per key left, while the room takes presses.
bool Autoplay::pressChest() {
  ChestPanel* room = engine_.scene().findComponent<ChestPanel>();
  if (!room || room->keyCount <= 0) return false;
  for (const fb::Ref<ChestUI>& c : room->chests) {
    const ChestUI* chest = c.get();
    if (chest && !chest->IsOpenned()) return pressWhenReady(chest->object().name());
  }
  return false;
}

bool Autoplay::pressWhenReady(const std::string& name) {
  const fb::ButtonLocator* locator = engine_.buttonLocator();
  fb::Vec2 centre;
  if (!locator || !locator->shownButtonCentre(name, centre)) {
    if (candidate_ == name) candidate_.clear();
    return false;
  }
  if (candidate_ != name) {
    candidate_ = name;
    candidateSince_ = now();
  }
  if (now() - candidateSince_ < kReaction || now() < nextPressAt_) return true;
  // A finger still resting on the screen comes up first; the press follows next frame.
  if (down_) {
    fingerUp();
    return true;
  }
  engine_.input().pointerDown(centre);
  clickAt_ = centre;
  releaseClick_ = true;
  down_ = true;
  candidate_.clear();
  nextPressAt_ = now() + kReaction;
  return true;
}

// The in-play screen waits for the first touch; the home screen has its play button.
void Autoplay::startRun(GameManager& game) {
  PanelManager* panels = game.panelManager.get();
  if (!panels || !shown(panels->hudPanel) || shown(panels->homePanel)) return;
  if (down_) return;
  const fb::Input& input = engine_.input();
  fingerDown(fb::Vec2(static_cast<float>(input.screenWidth()) * 0.5f,
                      static_cast<float>(input.screenHeight()) * kFingerHeight));
  firing_ = false;
}

void Autoplay::run(GameManager& game) {
  const Player* player = game.player.get();
  const ControllerFollowFinger* controller = game.horder.get();
  if (!player || !controller) {
    if (!down_) fingerDown(finger_);
    return;
  }
  const Threat threat = lookFrom(player->object().position()).threat;
  const float speed = sidewaysSpeed(threat);
  const float x = player->object().position().x;
  const bool inLine = threat.found && (!threat.needsAim || inBeamSoon(threat, x, speed));
  // Skating or carried, the beam cannot fire: keep the finger down and wait.
  const bool canFire = player->allowshoot && !player->Roll && !player->mos_01 && !player->lava;
  if (firing_) {
    if (!inLine || !canFire || player->shoot_bal < kFireStop) {
      fingerDown(finger_);
      firing_ = false;
    }
    return;
  }
  if (inLine && canFire && player->shoot_bal >= kFireStart && down_) {
    fingerUp();
    firing_ = true;
    return;
  }
  if (!down_) {
    fingerDown(finger_);
    return;
  }
  // Line up with a hazard to freeze it, otherwise pick up coins; always keeping off what kills.
  float wanted = coinLane(*player);
  if (threat.found && threat.needsAim) wanted = threat.lane;
  if (lavaAhead(*player)) wanted = 0.0f;
  steer(*controller, clearLane(*player, std::clamp(wanted, -kLaneLimit, kLaneLimit)));
}

// Sideways units per second of the threat, from where it was a frame ago.
float Autoplay::sidewaysSpeed(const Threat& threat) {
  const float dt = engine_.time().deltaTime();
  const bool same = threat.found && threat.object == lastThreat_ && dt > 0;
  const float speed = same ? (threat.x - lastThreatX_) / dt : 0.0f;
  lastThreat_ = threat.found ? threat.object : nullptr;
  lastThreatX_ = threat.x;
  return speed;
}

// In the beam now, or sliding into it within a moment.
bool Autoplay::inBeamSoon(const Threat& threat, float x, float speed) const {
  const float gap = std::fabs(threat.x - x) - threat.width;
  if (gap < 0) return true;
  const bool towards = (x - threat.x) * speed > 0;
  return towards && gap < std::fabs(speed) * kLeadTime;
}

void Autoplay::steer(const ControllerFollowFinger& controller, float goal) {
  const fb::SceneObject* marker = controller.indicatorChild.get();
  if (!marker || controller.moveStepUnit.x == 0.0f) return;
  const float error = goal - marker->localPosition().x;
  const float width = static_cast<float>(engine_.input().screenWidth());
  const float step = std::clamp(error * width / controller.moveStepUnit.x, -kMaxFingerStep, kMaxFingerStep);
  fb::Vec2 next = finger_;
  next.x = std::clamp(next.x + step, 1.0f, width - 1.0f);
  if (next.x != finger_.x) fingerMove(next);
}

// The lane of the nearest coin just ahead, or the centre of the track.
float Autoplay::coinLane(const Player& player) const {
  const fb::Vec3 at = player.object().position();
  find(pickupTypes_, found_);
  float best = kCoinLookAhead;
  float goal = 0.0f;
  for (const fb::Component* coin : found_) {
    const fb::BoxCollider* trigger = coin->object().getComponent<fb::BoxCollider>();
    if (trigger && !trigger->enabled()) continue;  // already taken
    const fb::Vec3 p = coin->object().position();
    const float dz = p.z - at.z;
    if (dz < 0.5f || dz >= best || std::fabs(p.x - at.x) > kCoinReach) continue;
    best = dz;
    goal = p.x;
  }
  return goal;
}

// The lane nearest to the one wanted that nothing deadly crosses just ahead, and that the
// runner can reach without brushing past something close by on the way.
float Autoplay::clearLane(const Player& player, float wanted) const {
  const fb::Vec3 at = player.object().position();
  auto blocked = [&](float lane, float ahead) {
    for (const Obstacle& o : obstacles_) {
      if (o.zFar < at.z - kObstacleBehind || o.zNear > at.z + ahead) continue;
      if (std::fabs(lane - o.x) < o.halfWidth + kBodyClearance) return true;
    }
    return false;
  };
  auto reachable = [&](float lane) {
    if (blocked(lane, kObstacleAhead)) return false;
    const float step = lane > at.x ? kLaneStep : -kLaneStep;
    for (float x = at.x; std::fabs(lane - x) > kLaneStep; x += step)
      if (blocked(x, kObstacleNear)) return false;
    return true;
  };
  if (reachable(wanted)) return wanted;
  float best = at.x;
  float bestCost = -1;
  for (float lane = -kLaneLimit; lane <= kLaneLimit + 1e-3f; lane += kLaneStep) {
    if (!reachable(lane)) continue;
    const float cost = std::fabs(lane - wanted);
    if (bestCost < 0 || cost < bestCost) {
      best = lane;
      bestCost = cost;
    }
  }
  return best;
}

bool Autoplay::lavaAhead(const Player& player) const {
  const fb::Vec3 at = player.object().position();
  find(centredTypes_, found_);
  for (const fb::Component* pool : found_) {
    const float dz = pool->object().position().z - at.z;
    if (dz > -kLavaBehind && dz < kLavaLookAhead) return true;
  }
  return false;
}

void Autoplay::find(const std::vector<const fb::ComponentType*>& types, std::vector<const fb::Component*>& out) const {
  out.clear();
  for (const fb::ComponentType* type : types)
    for (const auto& o : engine_.scene().objects())
      if (!o->isDestroyed() && o->activeInHierarchy()) o->getComponents(*type, out);
}

Autoplay::Sight Autoplay::lookFrom(fb::Vec3 at) {
  findObstacles(at);
  return Sight{threatAhead(at), obstacles_};
}

void Autoplay::findObstacles(fb::Vec3 at) {
  obstacles_.clear();
  const float z = at.z;
  for (const auto& owned : engine_.scene().objects()) {
    const fb::SceneObject& o = *owned;
    if (o.isDestroyed() || !o.activeInHierarchy()) continue;
    if (!o.compareTag("Lava_Die") && !o.compareTag("Rock")) continue;
    if (!o.getComponent<fb::Collider>()) continue;
    const fb::Vec3 p = o.position();
    const fb::Vec3 size = o.lossyScale();
    if (std::fabs(p.x) > kTrackHalfWidth || p.z + size.z < z - kObstacleBehind) continue;
    obstacles_.push_back(
        Obstacle{p.x, std::fabs(size.x) * 0.5f, p.z - std::fabs(size.z) * 0.5f, p.z + std::fabs(size.z) * 0.5f});
  }
  find(hazardTypes_, found_);
  hazards_.clear();
  for (const fb::Component* part : found_)
    hazards_.push_back(Seen{part, &*part->type()->piece, part->type()->piece->danger(*part)});
  for (const Seen& h : hazards_) {
    if (h.danger == fb::PieceDanger::Safe) continue;
    if (h.piece->turningHub) {
      const Sweep sweep = sweepOf(*h.part, *h.piece);
      if (!sweep.mustFreeze) obstacles_.push_back(sweep.area);
      continue;
    }
    const fb::Vec3 p = h.part->object().position();
    const float half = h.piece->half;
    // Still warm this close, it can no longer be frozen in time: keep out of its way.
    const bool tooLate = h.piece->dodged && h.danger == fb::PieceDanger::Warm && p.z - z < kDodgeDistance;
    if (h.danger == fb::PieceDanger::Spent || tooLate)
      obstacles_.push_back(Obstacle{p.x, half, p.z - half, p.z + half});
  }
}

// A turning part, turning or stopped, as the runner meets it.
Autoplay::Sweep Autoplay::sweepOf(const fb::Component& part, const fb::PieceInfo& piece) {
  const fb::Vec3 p = part.object().position();
  const fb::SceneObject* hub = piece.turningHub(part);
  const float half = piece.half;
  Sweep sweep;
  if (!hub) {
    // Stopped, it lies where it is: across the middle of the track it has to be frozen,
    // anywhere else it is kept clear of.
    sweep.area = Obstacle{p.x, half, p.z - half, p.z + half};
    sweep.mustFreeze = std::fabs(p.x) < half;
    sweep.aim = p.x;
    sweep.at = p;
    return sweep;
  }
  // Turning, it sweeps a circle round the pivot. When that circle leaves a lane free the
  // runner keeps to it; otherwise it fires where the part crosses its line, half way out
  // along the diagonal.
  const fb::Vec3 centre = hub->position();
  const float reach = std::hypot(p.x - centre.x, p.z - centre.z) + half;
  sweep.area = Obstacle{centre.x, reach, centre.z - reach, centre.z + reach};
  sweep.mustFreeze = centre.x - reach - kBodyClearance < -kLaneLimit && centre.x + reach + kBodyClearance > kLaneLimit;
  sweep.aim = centre.x + kSweepAim * (reach - half);
  sweep.at = centre;
  return sweep;
}

Autoplay::Threat Autoplay::threatAhead(fb::Vec3 at) const {
  Threat threat;
  auto consider = [&](const fb::SceneObject& o, const fb::Vec3& p, float x, float lane, float width, bool aim) {
    const float dz = p.z - at.z;
    if (dz < -kBehindGrace || dz > kFireReach) return;
    if (!threat.found || dz < threat.distance)
      threat = Threat{true, dz, x, std::clamp(lane, -kLaneLimit, kLaneLimit), width, aim, &o};
  };
  // hazards_ was filled by findObstacles this frame.
  for (const Seen& h : hazards_) {
    if (!threatening(h.danger)) continue;
    const fb::SceneObject& o = h.part->object();
    if (h.piece->turningHub) {
      const Sweep sweep = sweepOf(*h.part, *h.piece);
      // Fired at only while the part itself comes by: a whole turn of the gauge may not last.
      if (sweep.mustFreeze) consider(o, sweep.at, o.position().x, sweep.aim, kPieceTolerance, true);
      continue;
    }
    consider(o, o.position(), o.position().x, o.position().x, kAimTolerance, h.piece->aimed);
  }
  return threat;
}
