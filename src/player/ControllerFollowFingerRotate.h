#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class Engine;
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

  fb::Ref<fb::SceneObject> center;
  float speedRotate = 0.5f;
  float radius = 5.0f;
  fb::Vec2 moveStepUnit{10.0f, 10.0f};
  fb::Vec2 moveRange{0.0f, 0.0f};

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

  int32_t charDirect = 1;
  RotateDirection rotateType = RotateDirection::RotateZ;
  std::string nameType = "RotateZ";
  std::string ccw;
  fb::Vec2 worldStartPos{0.0f};
  fb::Vec2 worldDistance{0.0f};
  fb::Vec2 deltaSpeed{0.0f};
  fb::Vec3 posStart{0.0f};
  fb::Vec3 posDistance{0.0f};
  fb::Vec3 indicator{0.0f};
};
