#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
struct Collision;
}
class Box_Target_02;

// A barrier in front of a standing box: it holds the runner until the box is cold enough,
// then lets it through for good.
class Tip : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<Tip>& type);
  // The barrier opens once the box it guards is frozen below this, strictly.
  static constexpr float kOpensBelow = 0.3f;
  fb::Ref<Box_Target_02> box_Target;  // the standing box this barrier guards

  void onUpdate() override;
  void onCollisionBegin(const fb::Collision& contact) override;

 private:
  bool once = false;  // the barrier has opened
};
