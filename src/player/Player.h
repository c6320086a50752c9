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
  fb::Ref<fb::Animator> my_Animator;   // the character's animation; bools "start", "shooting", "skate", "win"
  fb::Ref<fb::SceneObject> myParent;   // set in the scene; nothing reads it
  fb::Ref<fb::SceneObject> FirePoint;  // where the laser copy is spawned
  fb::Prefab Prefab;                   // the laser template
  fb::Ref<fb::SceneObject> Instance;   // the laser copy now alive (or fading out)
  fb::Ref<fb::LaserBeam> LaserScript;  // the beam effect on the laser copy
  fb::Ref<fb::SceneObject> lazer;      // shown while the laser fires, hidden when it stops
  bool shoot = false;   // the laser is wanted: set when the finger lifts and firing is allowed, cleared on touch
  bool mos = false;     // carried by a lava block: the forward run and steering pause
  bool mos_01 = false;  // skating: set on touching "Mos", cleared by the ice slide when its ride ends
  bool Move = false;    // set in the scene; nothing reads it
  bool Roll = false;    // set with mos_01, cleared on "Ground"; while set, lifting the finger does not fire
  fb::Ref<fb::SceneObject> winter_pos;  // where ice slides spawn their freeze effects
  fb::Ref<fb::SceneObject> Gazar_Dude;  // shown while an ice slide carries the character
  fb::Ref<fb::RendererGroup> skin;      // the character's visible body; switched off at death
  fb::Prefab ragdoll;                   // the template spawned in the character's place at death
  fb::Ref<fb::SceneObject> skin_01;     // the character model; turned to face back at the finish line
  bool finish = false;                  // the run is over (death or finish line): steering stops
  bool die = false;                     // the character died by its own deadly contact; ice slides stop carrying
  fb::Ref<fb::SceneObject> lazer_beam;  // hidden at the character's own death
  fb::Ref<fb::SceneObject> die_cube;    // set in the scene; nothing reads it
  bool morgoh = false;       // halted by a frozen obstacle: the forward run pauses; clears itself after DesDuration
  float DesDuration = 0.0f;  // seconds after which morgoh clears itself
  bool allowshoot = true;    // firing is allowed: false while a drained gauge is locked out
  float shoot_bal = 1.0f;    // the energy gauge, 0 empty to 1 full; moves by kGaugeStep per frame
  fb::Ref<fb::Image> balance_image;  // shows the gauge as its fill amount
  std::string low_balance;           // the gauge's picture during a lockout
  std::string normal_balance;        // the gauge's usual picture
  fb::Ref<fb::SceneObject> danger;   // the warning shown during a lockout
  fb::Ref<fb::SceneObject> canvas;   // the character's interface (the gauge); hidden when the run ends
  bool lava = false;                 // the forward run goes at lava_speed whatever the other flags; nothing sets it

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

  bool die_once = false;  // the character's own death has run
  bool once_bla = false;  // the first frame in Play has been seen; input counts from the next
  float desTimer = 0.0f;  // seconds morgoh has been set
};
