#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "player/ControllerDirection.h"

namespace fb {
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

  // How fast the rig glides to the marker: the interpolation factor is moveSpeed x frame time.
  float moveSpeed = 10.0f;
  // How fast the rig turns to face the marker: interpolation factor per frame, not scaled by time.
  float rotateSpeed = 0.15f;
  RangeType rangeType = RangeType::RECTANGLE;                          // the shape of the marker's allowed area
  ControllerDirection movementType = ControllerDirection::Horizontal;  // which axes the rig follows
  bool FollowRotate = true;  // the rig turns to face its way of travel; when false its rotation stays at zero
  bool unStop = false;       // continuous drift: the marker keeps moving while the finger is held off-centre
  // World units of marker travel per screen width of finger travel (x across, y up and down)
  fb::Vec2 moveStepUnit{10.0f, 10.0f};
  // RECTANGLE: half-extents of the area (x across, y along the track); ROUND: x is the radius.
  fb::Vec2 moveRange{0.0f, 0.0f};
  fb::Ref<fb::SceneObject> indicatorChild;  // the marker the rig follows ("Indicator")
  fb::Ref<Player> player;                   // the character whose flags pause steering
  bool isHolder = false;                    // set in the scene; nothing reads it
  float roteteAngleY = 0.0f;                // the holder's yaw in degrees, applied every frame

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

  bool ShowStop = false;         // true while unStop can apply (a RECTANGLE area and one axis); nothing reads it
  fb::Vec2 worldStartPos{0.0f};  // the anchor finger position, scaled to world units
  // Scaled anchor finger position minus the marker's position at the anchor (x across, y along)
  fb::Vec2 worldDistance{0.0f};
  fb::Vec2 deltaSpeed{0.0f};             // the scale divisor: the screen width in pixels, on both axes
  fb::Vec3 posStart{0.0f};               // the finger's screen position at the anchor, in pixels
  fb::Vec3 posCenter{0.0f};              // centre of the ROUND area
  fb::Vec3 posDistance{0.0f};            // finger travel since the anchor, in pixels
  bool isReset = false;                  // the marker touched the edge of its area; the drag re-anchors 0.2 s later
  float resetTimer = 0.0f;               // seconds since isReset was set
  fb::Ref<fb::SceneObject> parentChild;  // the holder ("HolderPlayer") the rig moves
  fb::Vec3 lastRigPosition{0.0f};  // the rig's local position last frame, for the drift a carry hands to the holder
};
