#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "player/ControllerDirection.h"

namespace fb {
class Engine;
class SceneObject;
}  // namespace fb
class Player;

// Steers the character by dragging. The rig this sits on hangs under the holder
// "HolderPlayer"; while the finger is held the marker "Indicator" (also under the holder)
// follows the finger across the holder's plane, kept inside a rectangle or a circle, and
// the rig glides towards it. Every position here is local to the holder.
class ControllerFollowFinger : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ControllerFollowFinger>& type);
  enum class RangeType : int32_t { RECTANGLE = 0, ROUND = 1 };
  friend std::span<const char* const> enumNames(RangeType) {
    static constexpr const char* kNames[] = {"RECTANGLE", "ROUND"};
    return kNames;
  }

  float moveSpeed = 10.0f;
  float rotateSpeed = 0.15f;
  RangeType rangeType = RangeType::RECTANGLE;
  ControllerDirection movementType = ControllerDirection::Horizontal;
  bool FollowRotate = true;
  bool unStop = false;
  fb::Vec2 moveStepUnit{10.0f, 10.0f};
  fb::Vec2 moveRange{0.0f, 0.0f};
  fb::Ref<fb::SceneObject> indicatorChild;
  fb::Ref<Player> player;
  bool isHolder = false;
  float roteteAngleY = 0.0f;

  // Anchors the drag at the finger's present position and the marker's present position.
  void GetDistanceMove();
  // Builds the holder and marker arrangement around this rig for whoever sets up a level;
  // returns _holder unchanged. The label is not used.
  bool CreateHolder(bool _holder, std::string_view label);
  // The same, offered by name to scene data and tools: uses isHolder and the rig's name.
  void CreateHolder();
  void CreateIndicator();
  // The 3-D distance between point and center; radius plays no part.
  float PointInsideSphere(fb::Vec3 point, fb::Vec3 center, float radius) const;

  void onStart() override;
  void onUpdate() override;

 private:
  void Movement();
  void MovementFollow();
  fb::Vec3 PointerPosition() const;
  void KeepRigAtHolderOrigin();

  bool ShowStop = false;
  fb::Vec2 worldStartPos{0.0f};
  fb::Vec2 worldDistance{0.0f};
  fb::Vec2 deltaSpeed{0.0f};
  fb::Vec3 posStart{0.0f};
  fb::Vec3 posCenter{0.0f};
  fb::Vec3 posDistance{0.0f};
  bool isReset = false;
  float resetTimer = 0.0f;
  fb::Ref<fb::SceneObject> parentChild;
  fb::Vec3 lastRigPosition{0.0f};
};
