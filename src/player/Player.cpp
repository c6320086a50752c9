/*
 * Runs the character frame by frame: the gauge is drawn and the halt timed in any game state,
 * while touches count only in Play. Touches set the shoot flag, and the gauge decides whether it
 * may fire, locking firing out once drained until it is full again. Contacts arrive separately and
 * either start skating, land the character or kill it. All of these meet in the same flags, which
 * the forward movement also reads, and in the one laser copy that firing, stopping and skating
 * share.
 */
#include "player/Player.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/PanelManager.h"
#include "platform/graphics/FollowCamera.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "presentation/TapticManager.h"

fb::Event<const Player&, fb::SceneObject&> Player::RagdollSpawned;

void Player::onUpdate() {
  // Drawn before input is handled, so the picture shows the gauge as the previous frame left it.
  ShowGauge();
  CountMorgoh();
  GameManager* game = GameManager::Instance();
  if (!game || !game->CheckState(GameState::Play)) return;
  if (once_bla) {
    HandleInput();
    return;
  }
  // Input waits for the frame after the first one in Play, so the touch that started the
  // run does not also count as a touch on the laser.
  SetAnimatorBool("start", true);
  once_bla = true;
}

void Player::ShowGauge() {
  if (balance_image) balance_image->fillAmount = shoot_bal;
}

void Player::CountMorgoh() {
  if (!morgoh) return;
  desTimer += engine().time().deltaTime();
  // The timer goes back to zero only on expiry, ready for the next halt. With DesDuration 2 and
  // frames of 0.5 s, the fourth frame ends the halt; with 0, the first one does.
  if (desTimer >= DesDuration) {
    desTimer = 0.0f;
    morgoh = false;
  }
}

void Player::HandleInput() {
  const fb::Input& input = engine().input();
  if (input.pressed()) {
    shoot = false;
    Disable_Lazer();
  }
  // Holding refills one step per frame, so an empty gauge takes about 100 frames; the cap keeps it
  // from passing 1.
  if (input.held()) shoot_bal = std::min(shoot_bal + kGaugeStep, 1.0f);
  if (input.released() && !Roll && allowshoot) {
    shoot = true;
    Enable_Lazer();
  }
  // Skating neither drains the gauge nor starts a lockout. Otherwise a full gauge lasts about 100
  // frames, and the lockout begins on the frame that takes it below zero. The shoot flag stays set
  // through it, which is what lets the laser resume by itself.
  if (shoot && !mos_01) {
    if (allowshoot) shoot_bal -= kGaugeStep;
    if (shoot_bal < 0.0f) {
      allowshoot = false;
      Disable_Lazer();
    }
  }
  if (allowshoot) return;
  // Locked out: the gauge refills on its own and the warning stays up until it is full.
  if (balance_image) balance_image->sprite = low_balance;
  if (danger) danger->setActive(true);
  // This adds to the step for holding, so a finger kept down during a lockout refills the gauge
  // twice as fast.
  shoot_bal = std::min(shoot_bal + kGaugeStep, 1.0f);
  // The exact comparison works because std::min returns 1.0f itself once the sum reaches it.
  if (shoot_bal != 1.0f) return;
  if (danger) danger->setActive(false);
  if (balance_image) balance_image->sprite = normal_balance;
  allowshoot = true;
  // A touch during the lockout has cleared shoot, and lifting the finger could not set it again,
  // so the laser then waits for the next lift.
  if (shoot) Enable_Lazer();
}

void Player::Enable_Lazer() {
  engine().log().info("hello");
  if (mos_01) return;
  if (lazer) lazer->setActive(true);
  // A copy stopped less than kLaserLinger ago may still be fading; it goes at once so that two
  // beams never overlap under one reference.
  if (Instance) scene().destroyNow(*Instance);
  if (Prefab) {
    const fb::SceneObject& original = *Prefab.root;
    const fb::Vec3 at = FirePoint ? FirePoint->position() : object().position();
    fb::SceneObject* copy = scene().instantiate(original, at, original.rotation());
    Instance = copy;
    // The beam travels and turns with the character.
    if (copy) copy->setParent(&object(), true);
    // Cleared when no copy was made, so that a later stop does not address the previous beam.
    LaserScript = copy ? copy->getComponentInChildren<fb::LaserBeam>(true) : nullptr;
  }
  SetAnimatorBool("shooting", true);
}

void Player::Disable_Lazer() {
  SetAnimatorBool("shooting", false);
  // The effect is told to wind down and the colliders go off first, because the copy itself stays
  // for another kLaserLinger seconds.
  if (LaserScript) LaserScript->prepareToDisable();
  QuenchBeam();
  if (Instance) scene().destroy(*Instance, kLaserLinger);
  if (lazer) lazer->setActive(false);
}

namespace {

// Walks the whole tree below the object, since a collider may sit on any child; the cast catches
// every kind derived from fb::Collider.
void switchOffColliders(fb::SceneObject& object) {
  for (const auto& c : object.components())
    if (auto* collider = dynamic_cast<fb::Collider*>(c.get())) collider->setEnabled(false);
  for (fb::SceneObject* child : object.children()) switchOffColliders(*child);
}

}  // namespace

void Player::QuenchBeam() {
  if (Instance) switchOffColliders(*Instance);
}

void Player::onCollisionBegin(const fb::Collision& contact) {
  const fb::SceneObject& other = contact.object();
  if (other.compareTag("Mos")) StartSkating();
  // Landing ends the lava carry and lets a lifted finger fire again, but leaves mos_01 alone:
  // Enable_Lazer still refuses while that is set.
  if (other.compareTag("Ground")) {
    mos = false;
    Roll = false;
  }
  // die_once keeps a second deadly contact from running the death again.
  if ((other.compareTag("Rock") || other.compareTag("Lava_Die")) && !die_once) Die(Killer::OwnContact);
}

void Player::onTriggerBegin(fb::Collider& other) {
  if (other.object().compareTag("Mos")) StartSkating();
}

// Reached from both solid and trigger contacts. It stops the beam in the same order as
// Disable_Lazer, and setting Roll keeps a lifted finger from firing until the ground is touched.
void Player::StartSkating() {
  mos_01 = true;
  SetAnimatorBool("shooting", false);
  SetAnimatorBool("skate", true);
  if (LaserScript) LaserScript->prepareToDisable();
  QuenchBeam();
  if (Instance) scene().destroy(*Instance, kLaserLinger);
  if (lazer) lazer->setActive(false);
  Roll = true;
}

void Player::Die(Killer killer, bool* killerMark) {
  GameManager* game = GameManager::Instance();
  finish = true;
  if (skin) skin->setEnabled(false);
  // Leaving Play stops touch handling and the forward run from their next update, as both check
  // for that state.
  if (game) game->gameState = GameState::GameOver;
  fb::SceneObject* body = nullptr;
  if (ragdoll) body = scene().instantiate(*ragdoll.root, object().position(), fb::identityRotation());
  // Raised before the camera turns to the ragdoll, and only if a copy was really made.
  if (body) RagdollSpawned.raise(*this, *body);
  if (game && game->camera_dude && body) {
    if (auto* rig = game->camera_dude->getComponent<fb::FollowCamera>()) rig->setFollow(body);
  }
  if (killer == Killer::Hazard) Disable_Lazer();
  if (game && game->tapticManager) game->tapticManager->Impact(HapticKind::Failure, 0.0f, 1);
  engine().log().info("Hyptic Failure");
  if (game) game->ShakeCamera(kDeathJoltDuration, kDeathJoltAmount);
  if (game && game->panelManager) {
    game->panelManager->ChangeState(Panels::HUDPanel, false, 0.0f);
    game->panelManager->ChangeState(Panels::GameOverPanel, true, 0.0f);
  }
  if (killer == Killer::OwnContact) {
    if (lazer_beam) lazer_beam->setActive(false);
    die_once = true;
    die = true;
  }
  if (killerMark) *killerMark = true;
  if (canvas) canvas->setActive(false);
}

void Player::SetAnimatorBool(const char* name, bool value) {
  if (my_Animator) my_Animator->setBool(name, value);
}

void Player::describe(fb::TypeBuilder<Player>& type) {
  type.name("Player")
      .field("my_Animator", &Player::my_Animator)
      .field("myParent", &Player::myParent)
      .field("FirePoint", &Player::FirePoint)
      .field("Prefab", &Player::Prefab)
      .field("Instance", &Player::Instance)
      .field("LaserScript", &Player::LaserScript)
      .field("lazer", &Player::lazer)
      .field("shoot", &Player::shoot)
      .field("mos", &Player::mos)
      .field("mos_01", &Player::mos_01)
      .field("Move", &Player::Move)
      .field("Roll", &Player::Roll)
      .field("winter_pos", &Player::winter_pos)
      .field("Gazar_Dude", &Player::Gazar_Dude)
      .field("skin", &Player::skin)
      .field("ragdoll", &Player::ragdoll)
      .field("skin_01", &Player::skin_01)
      .field("finish", &Player::finish)
      .field("die", &Player::die)
      .field("lazer_beam", &Player::lazer_beam)
      .field("die_cube", &Player::die_cube)
      .field("morgoh", &Player::morgoh)
      .field("DesDuration", &Player::DesDuration)
      .field("allowshoot", &Player::allowshoot)
      .field("shoot_bal", &Player::shoot_bal)
      .field("balance_image", &Player::balance_image)
      .field("low_balance", &Player::low_balance)
      .field("normal_balance", &Player::normal_balance)
      .field("danger", &Player::danger)
      .field("canvas", &Player::canvas)
      .field("lava", &Player::lava)
      .method("Enable_Lazer", &Player::Enable_Lazer)
      .method("Disable_Lazer", &Player::Disable_Lazer);
}
