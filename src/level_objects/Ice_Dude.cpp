#include "level_objects/Ice_Dude.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "presentation/TapticManager.h"

namespace {

// The glide lands exactly on its goal, so the end test only has to absorb rounding.
constexpr float kArrival = 0.001f;

void setGravity(fb::SceneObject& body, bool on) {
  if (auto* rb = body.getComponent<fb::Rigidbody>()) rb->setUseGravity(on);
}

}  // namespace

// The skate pose and the skating flag are the character's own business at the start; the
// slide only hands them back at the end.
void Ice_Dude::onTriggerBegin(fb::Collider& other) {
  fb::SceneObject& hit = other.object();
  if (!hit.compareTag("Player")) return;
  player = &hit;
  setGravity(hit, false);
  if (Player* rider = hit.getComponent<Player>(); rider && rider->Gazar_Dude) rider->Gazar_Dude->setActive(true);
  move = true;
}

void Ice_Dude::onUpdate() {
  if (!player || !move || !target) return;
  Player* rider = player->getComponent<Player>();
  // A character killed by its own deadly contact stays where the slide left it.
  if (!rider || rider->die) return;
  Glide();
  LayTrail(*rider);
  Arrive(*rider);
}

// The character's current x, so the slide never steers it sideways.
fb::Vec3 Ice_Dude::Goal() const {
  const fb::Vec3 end = target->position();
  return fb::Vec3(player->position().x, end.y, end.z);
}

void Ice_Dude::Glide() {
  player->setPosition(fb::moveTowards(player->position(), Goal(), speed * engine().time().deltaTime()));
}

const fb::Prefab* Ice_Dude::TrailPiece() const {
  if (down) return &freeze_down;
  if (up) return &freeze_up;
  return nullptr;
}

void Ice_Dude::LayTrail(Player& rider) {
  const fb::Prefab* piece = TrailPiece();
  if (!piece) return;
  winterTimer += engine().time().deltaTime();
  if (!(winterDuration <= winterTimer)) return;
  if (*piece && rider.winter_pos) {
    const fb::SceneObject& original = *piece->root;
    scene().instantiate(original, rider.winter_pos->position(), original.rotation());
  }
  winterTimer = 0.0f;
  GameManager* game = GameManager::Instance();
  if (game && game->tapticManager) game->tapticManager->Impact(HapticKind::LightImpact, 0.0f, 1);
  engine().log().info("Light");
}

void Ice_Dude::Arrive(Player& rider) {
  if (!(fb::distance(player->position(), Goal()) < kArrival)) return;
  if (rider.my_Animator) rider.my_Animator->setBool("skate", false);
  setGravity(*player, true);
  move = false;
  rider.mos_01 = false;
  if (rider.Gazar_Dude) rider.Gazar_Dude->setActive(false);
}

void Ice_Dude::describe(fb::TypeBuilder<Ice_Dude>& type) {
  type.name("Ice_Dude")
      .field("up", &Ice_Dude::up)
      .field("down", &Ice_Dude::down)
      .field("target", &Ice_Dude::target)
      .field("move", &Ice_Dude::move)
      .field("player", &Ice_Dude::player)
      .field("speed", &Ice_Dude::speed)
      .field("winterDuration", &Ice_Dude::winterDuration)
      .field("freeze_down", &Ice_Dude::freeze_down)
      .field("freeze_up", &Ice_Dude::freeze_up)
      .piece({.kind = "ice slide", .inWay = true, .glides = true})
      .carriesTo([](const Ice_Dude& slide) -> const fb::SceneObject* { return slide.target.get(); });
}
