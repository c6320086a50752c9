#pragma once
#include "platform/graphics/MeshRenderer.h"
#include "platform/object/Component.h"

// A surface that reads by more than colour for a player who asks for it ("ColorBlind"): its
// renderer wears `marked` (a freeze stage's crystal lines, the banded lava of a puddle)
// instead of its own texture while the switch is on, and its own again once it is off.
class ColorVisionAid : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ColorVisionAid>& type);
  fb::TextureKind marked = fb::TextureKind::FrostMarks1;

  void onCreate() override;
  void onShow() override;
  void onUpdate() override;

 private:
  void Apply();
  fb::TextureKind own_ = fb::TextureKind::None;
  bool ownKnown_ = false;
  int applied_ = -1;  // the switch's state last written, -1 before the first
};
