#pragma once
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

// The freezing beam's look: a glowing shaft from its object forward along +z. Preparing
// to disable shrinks and fades it over fadeTime; the owner destroys the object later.
class LaserBeam : public Component {
 public:
  static void describe(TypeBuilder<LaserBeam>& type);
  float length = 12.0f;
  float width = 0.25f;
  Color color{0.55f, 0.9f, 1.0f, 1.0f};
  float fadeTime = 0.25f;
  float flicker = 0.15f;

  void prepareToDisable();
  bool isDisabling() const { return disabling_; }
  // 1 when fully on, falling to 0 while it disables; flicker on top.
  float intensity() const { return intensity_; }
  float currentWidth() const { return width * intensity_; }

  void onShow() override;
  void onUpdate() override;

 private:
  float intensity_ = 1.0f;
  float age_ = 0.0f;
  bool disabling_ = false;
};

}  // namespace fb
