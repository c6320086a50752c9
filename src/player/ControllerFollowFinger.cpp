#include "player/ControllerFollowFinger.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace {

constexpr const char* kHolderName = "HolderPlayer";
constexpr const char* kIndicatorName = "Indicator";
// Once the marker sits on the edge of its area the drag is anchored again after this long,
// so that moving the finger back brings the marker off the edge at once.
constexpr float kResetDelay = 0.2f;
constexpr float kMinFacing = 0.1f;

}  // namespace

void ControllerFollowFinger::onStart() {
  if (fb::SceneObject* holder = scene().find(kHolderName)) parentChild = holder;
  posCenter = fb::Vec3(0.0f);
  const float width = static_cast<float>(engine().input().screenWidth());
  deltaSpeed = fb::Vec2(width, width);
  lastRigPosition = object().localPosition();
}

// The lava carry, the ice glide and knock-backs move the rig in world space, not through the
// steering. Along the axes the steering leaves alone that travel belongs to the holder: it is
// handed over to it (the rig staying where it is in the world), so that the holder's origin,
// the marker, the drag's anchor and the marker's range all stay where the rig is. Left on the
// rig, several carries would take it past the end of the marker's range and it would face
// the marker behind it.
void ControllerFollowFinger::KeepRigAtHolderOrigin() {
  fb::SceneObject& rig = object();
  const fb::Vec3 R = rig.localPosition();
  fb::Vec3 drift(movementType == ControllerDirection::Vertical ? R.x - lastRigPosition.x : 0.0f, 0.0f,
                 movementType == ControllerDirection::Horizontal ? R.z - lastRigPosition.z : 0.0f);
  if (!parentChild || drift == fb::Vec3(0.0f)) {
    lastRigPosition = R;
    return;
  }
  fb::SceneObject& holder = *parentChild;
  const fb::Vec3 world = rig.position();
  holder.setPosition(holder.transformPoint(drift));
  rig.setPosition(world);
  lastRigPosition = rig.localPosition();
}

void ControllerFollowFinger::onUpdate() {
  KeepRigAtHolderOrigin();
  const Player* p = player.get();
  if (p && (p->mos || p->finish)) return;
  GameManager* game = GameManager::Instance();
  if (!game || !game->CheckState(GameState::Play)) return;

  fb::SceneObject& rig = object();
  if (!FollowRotate && rig.eulerAngles() != fb::Vec3(0.0f)) rig.setEulerAngles(fb::Vec3(0.0f));

  const bool straight =
      movementType == ControllerDirection::Horizontal || movementType == ControllerDirection::Vertical;
  if (rangeType != RangeType::RECTANGLE || !straight) {
    unStop = false;
    ShowStop = false;
  } else {
    ShowStop = true;
  }

  const fb::Input& input = engine().input();
  if (input.pressed()) GetDistanceMove();
  if (input.held()) Movement();

  if (isReset) {
    resetTimer += engine().time().deltaTime();
    if (resetTimer >= kResetDelay) {
      isReset = false;
      resetTimer = 0.0f;
      GetDistanceMove();
    }
  }

  if (parentChild) parentChild->setEulerAngles(fb::Vec3(0.0f, roteteAngleY, 0.0f));
}

fb::Vec3 ControllerFollowFinger::PointerPosition() const {
  const fb::Vec2 p = engine().input().position();
  return fb::Vec3(p.x, p.y, 0.0f);
}

void ControllerFollowFinger::GetDistanceMove() {
  // Called from outside too (the first touch of a run): a rig that has not been active yet
  // still needs its scale divisor, or the anchor would be a division by zero.
  if (deltaSpeed.x == 0.0f || deltaSpeed.y == 0.0f) {
    const float width = static_cast<float>(engine().input().screenWidth());
    deltaSpeed = fb::Vec2(width, width);
  }
  const fb::Vec3 P = PointerPosition();
  const fb::Vec3 M = indicatorChild ? indicatorChild->localPosition() : fb::Vec3(0.0f);
  posStart = P;
  worldStartPos.x = moveStepUnit.x * P.x / deltaSpeed.x;
  worldDistance.x = worldStartPos.x - M.x;
  worldStartPos.y = moveStepUnit.y * P.y / deltaSpeed.y;
  worldDistance.y = worldStartPos.y - M.z;
}

void ControllerFollowFinger::Movement() {
  if (!indicatorChild) return;
  const fb::Vec3 P = PointerPosition();
  const fb::Vec3 M = indicatorChild->localPosition();
  posDistance = P - posStart;
  fb::Vec3 T(moveStepUnit.x * posDistance.x / deltaSpeed.x + worldStartPos.x - worldDistance.x, M.y,
             moveStepUnit.y * posDistance.y / deltaSpeed.y + worldStartPos.y - worldDistance.y);

  if (rangeType == RangeType::RECTANGLE) {
    T.x = fb::clamp(T.x, -moveRange.x, moveRange.x);
    T.z = fb::clamp(T.z, -moveRange.y, moveRange.y);
    if (std::fabs(T.x) >= moveRange.x || std::fabs(T.z) >= moveRange.y) isReset = true;
  }
  if (rangeType == RangeType::ROUND) {
    if (PointInsideSphere(T, posCenter, moveRange.x) > moveRange.x) {
      T = posCenter + fb::clampMagnitude(T - posCenter, moveRange.x);
      isReset = true;
    }
  }

  indicatorChild->setLocalPosition(T);
  MovementFollow();
}

void ControllerFollowFinger::MovementFollow() {
  fb::SceneObject& rig = object();
  const fb::Vec3 M = indicatorChild->localPosition();
  const fb::Vec3 R = rig.localPosition();

  if (FollowRotate) {
    // In drift mode the rig faces where the marker sits from the holder's origin.
    const fb::Vec3 facing = unStop ? fb::clampMagnitude(M, moveStepUnit.x) : M - R;
    if (fb::magnitude(facing) > kMinFacing)
      rig.setLocalRotation(fb::slerp(rig.localRotation(), fb::lookRotation(facing), rotateSpeed));
  }

  fb::Vec3 G = R;
  switch (movementType) {
    case ControllerDirection::Horizontal:
      G = fb::Vec3(M.x, R.y, R.z);
      break;
    case ControllerDirection::Vertical:
      G = fb::Vec3(R.x, R.y, M.z);
      break;
    case ControllerDirection::Both:
    case ControllerDirection::Line:
      G = fb::Vec3(M.x, R.y, M.z);
      break;
  }
  if (unStop) {
    // The rig keeps drifting while the finger holds the marker off the holder's origin.
    if (movementType == ControllerDirection::Horizontal) G = fb::Vec3(R.x + 0.5f * M.x, R.y, R.z);
    if (movementType == ControllerDirection::Vertical) G = fb::Vec3(R.x, R.y, R.z + 0.5f * M.z);
  }

  rig.setLocalPosition(fb::lerp(R, G, moveSpeed * engine().time().deltaTime()));
}

float ControllerFollowFinger::PointInsideSphere(fb::Vec3 point, fb::Vec3 center, float radius) const {
  return fb::distance(point, center);
}

bool ControllerFollowFinger::CreateHolder(bool _holder, std::string_view label) {
  if (parentChild) return _holder;
  fb::SceneObject* holder = scene().find(kHolderName);
  if (!holder) {
    holder = &scene().createObject(kHolderName);
    scene().bringToLife(*holder);
  }
  parentChild = holder;

  fb::SceneObject& rig = object();
  // setParent refuses a move that would hang an object under itself, so an arrangement that
  // already exists is left as it is.
  holder->setParent(rig.parent(), true);
  rig.setParent(holder, true);
  rig.setEulerAngles(fb::Vec3(0.0f));
  holder->setEulerAngles(fb::Vec3(0.0f));
  CreateIndicator();
  return _holder;
}

void ControllerFollowFinger::CreateHolder() { CreateHolder(isHolder, object().name()); }

void ControllerFollowFinger::CreateIndicator() {
  roteteAngleY = 0.0f;
  if (!parentChild) return;
  fb::SceneObject& holder = *parentChild;
  holder.setEulerAngles(fb::Vec3(0.0f));

  fb::SceneObject* marker = scene().find(kIndicatorName);
  if (!marker) {
    marker = &scene().createObject(kIndicatorName);
    marker->addComponent<fb::MeshRenderer>()->mesh = fb::Primitive::Sphere;
    scene().bringToLife(*marker);
  }
  indicatorChild = marker;
  marker->setName(kIndicatorName);
  marker->setParent(&holder, true);
  fb::MeshRenderer* renderer = marker->getComponent<fb::MeshRenderer>();
  if (!renderer) {
    renderer = marker->addComponent<fb::MeshRenderer>();
    renderer->mesh = fb::Primitive::Sphere;
  }

  const fb::Vec3 R = object().localPosition();
  marker->setLocalScale(fb::Vec3(0.4f));
  marker->setLocalPosition(fb::Vec3(R.x, R.y, R.z + 2.0f));
  lastRigPosition = R;
  // Every renderer holds its own material, so colouring this one touches no other.
  renderer->getMaterial().color = fb::Color(1.0f, 0.0f, 0.0f, 1.0f);
  // The marker is only a target: it must touch nothing.
  if (auto* collider = marker->getComponent<fb::SphereCollider>()) scene().destroy(*collider);
}

void ControllerFollowFinger::describe(fb::TypeBuilder<ControllerFollowFinger>& type) {
  type.name("ControllerFollowFinger")
      .field("moveSpeed", &ControllerFollowFinger::moveSpeed)
      .field("rotateSpeed", &ControllerFollowFinger::rotateSpeed)
      .field("rangeType", &ControllerFollowFinger::rangeType)
      .field("movementType", &ControllerFollowFinger::movementType)
      .field("FollowRotate", &ControllerFollowFinger::FollowRotate)
      .field("unStop", &ControllerFollowFinger::unStop)
      .field("moveStepUnit", &ControllerFollowFinger::moveStepUnit)
      .field("moveRange", &ControllerFollowFinger::moveRange)
      .field("indicatorChild", &ControllerFollowFinger::indicatorChild)
      .field("player", &ControllerFollowFinger::player)
      .field("isHolder", &ControllerFollowFinger::isHolder)
      .field("roteteAngleY", &ControllerFollowFinger::roteteAngleY)
      .method("GetDistanceMove", &ControllerFollowFinger::GetDistanceMove)
      .method("CreateHolder", &ControllerFollowFinger::CreateHolder)
      .method("CreateIndicator", &ControllerFollowFinger::CreateIndicator);
}
