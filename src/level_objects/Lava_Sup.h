#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class Lava_Cube;

// The pick-up zone of a lava block: the character that runs into it is handed to the block,
// which carries it to its target with gravity off and the forward run halted.
class Lava_Sup : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Lava_Sup>& type);
  fb::Ref<Lava_Cube> lava;  // the block that carries the character once picked up here

  void onTriggerBegin(fb::Collider& other) override;
};
