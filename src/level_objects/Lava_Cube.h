#pragma once
#include "platform/graphics/MeshRenderer.h"
#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}
class Player;

// A block of flowing lava that the beam freezes in four stages (each shows a frost overlay,
// throws an effect on it and hides one of the block's numbers), and that carries the
// character to its target once its Lava_Sup has picked it up.
class Lava_Cube : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Lava_Cube>& type);
  // The freeze stages: each fires once, the first time fillAmount falls below its level.
  static constexpr float kChilledBelow = 0.8f;
  static constexpr float kColdBelow = 0.5f;
  static constexpr float kHaltedBelow = 0.3f;
  static constexpr float kSolidBelow = 0.1f;
  // Texture lengths per second; the lava keeps flowing whatever its freeze level.
  static constexpr float kFlowSpeed = 0.2f;
  fb::Ref<fb::SceneObject> freezing_01;  // frost overlay shown at the first stage
  fb::Ref<fb::SceneObject> freezing_02;  // frost overlay shown at the second stage
  fb::Ref<fb::SceneObject> freezing_03;  // frost overlay shown at the third stage
  fb::Ref<fb::SceneObject> freezing_04;  // frost overlay shown at the solid stage
  float fillAmount = 0.0f;               // freeze level: 1 warm, lower is colder; only the beam lowers it
  fb::Prefab part;                       // effect spawned on each overlay as it is shown
  fb::Ref<fb::MeshRenderer> renderer;    // the block's own renderer, whose texture scrolls
  fb::Ref<fb::SceneObject> number_01;    // a number on the block, hidden at the first stage
  fb::Ref<fb::SceneObject> number_02;    // a number on the block, hidden at the second stage
  fb::Ref<fb::SceneObject> number_03;    // a number on the block, hidden at the third stage
  fb::Ref<fb::SceneObject> number_04;    // a number on the block, hidden at the solid stage
  bool moving = false;                   // the block is carrying the character
  fb::Ref<Player> player;                // the character being carried
  float speed = 0.0f;                    // carrying speed in units per second
  fb::Ref<fb::SceneObject> target;       // the point the character is carried to
  fb::Ref<fb::SceneObject> partic;       // the lava's particle effect, hidden at the first stage

  void onStart() override;
  void onUpdate() override;

 private:
  void ScrollTexture();
  void SolidStage();
  void StageCheck();
  void Carry();
  // Shows the overlay, throws the effect on it and hides the number that goes with it.
  void FireStage(int stage, const fb::Ref<fb::SceneObject>& overlay, const fb::Ref<fb::SceneObject>& number);

  bool once = false;     // the solid stage has fired
  bool stoping = false;  // the level went below zero; the stages are not looked at again
  bool once_01 = false;  // the first stage has fired
  bool once_02 = false;  // the second stage has fired
  bool once_03 = false;  // the third stage has fired
};
