#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}  // namespace fb

// The freeze stages of a bar piece (Rot_01 or Rot_03 on the same object) for a player who
// asks for the colour-blind aid ("ColorBlind"): a bar otherwise only slows down as it
// freezes, so its colder stages are shown as shells of crystal lines, denser and thicker at
// each stage, over the piece. They follow the bar's speed bands of the freeze level, and the
// last one shows once the piece is frozen; none shows with the aid off or once the piece has
// shattered.
class BarFrostMarks : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<BarFrostMarks>& type);
  fb::Ref<fb::SceneObject> frost_01;  // shell shown below the first band (the bar slows)
  fb::Ref<fb::SceneObject> frost_02;  // shell shown below the second band (slower)
  fb::Ref<fb::SceneObject> frost_03;  // shell shown below the third band (slowest)
  fb::Ref<fb::SceneObject> frost_04;  // shell shown once the piece is frozen and safe

  // The stage the freeze level shows: 0 warm, 1 to 3 the bands, 4 frozen.
  static int StageOf(double level);

  void onUpdate() override;

 private:
  double Level() const;
  int shown_ = -1;  // the number of shells last shown, -1 before the first frame
};
