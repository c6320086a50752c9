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
  fb::Ref<fb::SceneObject> freezing_01;
  fb::Ref<fb::SceneObject> freezing_02;
  fb::Ref<fb::SceneObject> freezing_03;
  fb::Ref<fb::SceneObject> freezing_04;
  float fillAmount = 0.0f;
  fb::Prefab part;
  fb::Ref<fb::MeshRenderer> renderer;
  fb::Ref<fb::SceneObject> number_01;
  fb::Ref<fb::SceneObject> number_02;
  fb::Ref<fb::SceneObject> number_03;
  fb::Ref<fb::SceneObject> number_04;
  bool moving = false;
  fb::Ref<Player> player;
  float speed = 0.0f;
  fb::Ref<fb::SceneObject> target;
  fb::Ref<fb::SceneObject> partic;

  void onStart() override;
  void onUpdate() override;

 private:
  void ScrollTexture();
  void SolidStage();
  void StageCheck();
  void Carry();
  // Shows the overlay, throws the effect on it and hides the number that goes with it.
  void FireStage(int stage, const fb::Ref<fb::SceneObject>& overlay, const fb::Ref<fb::SceneObject>& number);

  bool once = false;
  bool stoping = false;
  bool once_01 = false;
  bool once_02 = false;
  bool once_03 = false;
};
