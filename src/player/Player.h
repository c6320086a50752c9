#pragma once
#include <string>

#include "platform/anim/Animator.h"
#include "platform/graphics/LaserBeam.h"
#include "platform/graphics/RendererGroup.h"
#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"
#include "platform/ui/Image.h"

namespace fb {
class Collider;
class SceneObject;
struct Collision;
}  // namespace fb

// The running character: fires the freezing laser while the finger is off the screen,
// drains and refills the energy gauge, skates, lands and dies on what it touches. Level
// objects, the forward movement and the drag controller read and write its flags directly.
class Player : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Player>& type);
  // The gauge moves by a fixed amount per frame, not per second: a slower device fires for
  // more seconds on a full gauge, exactly as the game has always played.
  static constexpr float kGaugeStep = 0.01f;
  // How long a stopped beam's copy stays before it goes.
  static constexpr double kLaserLinger = 1.0;
  // The death's jolt of the run camera (seconds, and how far it throws the view): short
  // enough to be over before the game-over panel settles.
  static constexpr float kDeathJoltDuration = 0.35f;
  static constexpr float kDeathJoltAmount = 0.3f;
  // Raised by the death the moment the ragdoll copy stands in for the character, so that
  // whatever dresses the character dresses its ragdoll alike.
  static fb::Event<const Player&, fb::SceneObject&> RagdollSpawned;
  fb::Ref<fb::Animator> my_Animator;
  fb::Ref<fb::SceneObject> myParent;
  fb::Ref<fb::SceneObject> FirePoint;
  fb::Prefab Prefab;
  fb::Ref<fb::SceneObject> Instance;
  fb::Ref<fb::LaserBeam> LaserScript;
  fb::Ref<fb::SceneObject> lazer;
  bool shoot = false;
  bool mos = false;
  bool mos_01 = false;
  bool Move = false;
  bool Roll = false;
  fb::Ref<fb::SceneObject> winter_pos;
  fb::Ref<fb::SceneObject> Gazar_Dude;
  fb::Ref<fb::RendererGroup> skin;
  fb::Prefab ragdoll;
  fb::Ref<fb::SceneObject> skin_01;
  bool finish = false;
  bool die = false;
  fb::Ref<fb::SceneObject> lazer_beam;
  fb::Ref<fb::SceneObject> die_cube;
  bool morgoh = false;
  float DesDuration = 0.0f;
  bool allowshoot = true;
  float shoot_bal = 1.0f;
  fb::Ref<fb::Image> balance_image;
  std::string low_balance;
  std::string normal_balance;
  fb::Ref<fb::SceneObject> danger;
  fb::Ref<fb::SceneObject> canvas;
  bool lava = false;

  void Enable_Lazer();
  void Disable_Lazer();

  // What dealt a death: the character's own deadly contact ("Rock", "Lava_Die") or a
  // hazard (a box, a rotating bar) that it ran into warm.
  enum class Killer { OwnContact, Hazard };
  // The death: the ragdoll takes the character's place and the run camera follows it, the
  // failure pulse, the game-over panel, the character's canvas goes last. A hazard's death
  // also stops the laser; the own death leaves the laser be and hides the beam's object
  // instead. A hazard passes its own mark of having killed, set just before the canvas goes.
  void Die(Killer killer, bool* killerMark = nullptr);

  void onUpdate() override;
  void onCollisionBegin(const fb::Collision& contact) override;
  void onTriggerBegin(fb::Collider& other) override;

 private:
  void ShowGauge();
  void CountMorgoh();
  void HandleInput();
  void StartSkating();
  // The dying copy only lingers to fade out; its colliders stop at once, so the beam stops
  // freezing what it touched the moment the player stops firing.
  void QuenchBeam();
  void SetAnimatorBool(const char* name, bool value);

  bool die_once = false;
  bool once_bla = false;
  float desTimer = 0.0f;
};
