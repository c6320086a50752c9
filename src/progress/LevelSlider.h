#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class Image;
class SceneObject;
}  // namespace fb

// The HUD's progress bar: fills as the character closes in on the finish line, measured in
// straight lines against the distance between the two when both were first seen.
class LevelSlider : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<LevelSlider>& type);
  fb::Ref<fb::SceneObject> player;  // the character
  fb::Ref<fb::Image> fill;          // the progress bar, as its fill amount (0 empty, 1 at the finish)

  // 1 - present distance / first distance, or 0 when that is not above 0.
  float Progress() const;

  void onUpdate() override;

 private:
  bool CheckTargetsExist() const;
  float DistanceToTarget() const;

  float totalDistance = 0;  // distance in units from the character to the finish line when both were first seen
  bool once = false;        // totalDistance has been measured
};
