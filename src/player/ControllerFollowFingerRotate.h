#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}  // namespace fb

// A drag controller that swings its rig around a pivot: the finger's horizontal travel
// sets the pivot's turn about one fixed axis. It reacts to the pointer in every state.
class ControllerFollowFingerRotate : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ControllerFollowFingerRotate>& type);
  enum class RotateDirection : int32_t { RotateZ = 0, RotateY = 1, RotateX = 2 };
  friend std::span<const char* const> enumNames(RotateDirection) {
    static constexpr const char* kNames[] = {"RotateZ", "RotateY", "RotateX"};
    return kNames;
  }

  fb::Ref<fb::SceneObject> center;  // the pivot; the rig becomes its child and the drag sets its local rotation
  float speedRotate = 0.5f;         // factor on the turn angle
  float radius = 5.0f;              // the rig's distance from the world origin when placed, in units
  // World units of target travel per screen width of finger travel (x across, y up and down)
  fb::Vec2 moveStepUnit{10.0f, 10.0f};
  fb::Vec2 moveRange{0.0f, 0.0f};  // set to half of moveStepUnit when first active; nothing reads it

  void onStart() override;
  void onUpdate() override;

 private:
  // The modes and the turning sense are offered by name to scene data (a button or a
  // delayed call), as no game code switches them.

  void RotateZ();
  void RotateX();
  void RotateY();
  void CCW();
  void CW();
  void ResetTransform();
  void GetDistanceMove();
  void Movement();
  void RotatingAround(fb::Vec3 _value);
  void EnterMode(const char* name, fb::Vec3 axis);

  int32_t charDirect = 1;                                 // turning sense: +1 after CCW, -1 after CW
  RotateDirection rotateType = RotateDirection::RotateZ;  // nothing reads it; nameType holds the mode
  std::string nameType = "RotateZ";                       // the mode, the name of a RotateDirection member
  std::string ccw;                                        // "CCW" or "CW", set with charDirect; nothing reads it
  fb::Vec2 worldStartPos{0.0f};                           // the anchor finger position, scaled to world units
  fb::Vec2 worldDistance{0.0f};  // scaled anchor finger position minus the target at the anchor (x across, y along)
  fb::Vec2 deltaSpeed{0.0f};     // the scale divisor: the screen width in pixels, on both axes
  fb::Vec3 posStart{0.0f};       // the finger's screen position at the anchor, in pixels
  fb::Vec3 posDistance{0.0f};    // finger travel since the anchor, in pixels
  fb::Vec3 indicator{0.0f};      // the target; its x drives the pivot's angle
};
