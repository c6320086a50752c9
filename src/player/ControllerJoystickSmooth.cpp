/*
 * Reads a joystick on each physics step and moves the object in world space by the rule its
 * direction setting selects. The joystick is looked up when the LevelStart event fires, and
 * without one both axes read zero. Nothing moves unless a GameManager exists and is in the Play
 * state. The single-axis modes and Line step at a capped speed, while Both covers a fraction of
 * the stick's own offset.
 */
#include "player/ControllerJoystickSmooth.h"

#include "core/GameManager.h"
#include "core/HUDPanel.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

namespace {

// Stick length at or below which Both ignores the input: (0.06, 0.06) has length 0.085 and does
// nothing.
constexpr float kMinDirection = 0.1f;
constexpr float kZone = 0.5f;

// Both ends are excluded, so a stick at (0.6, 0.5) falls in none of the Line zones.
bool inside(float value) { return -kZone < value && value < kZone; }

}  // namespace

void ControllerJoystickSmooth::onStart() {
  // The stick is looked up afresh at every level start; the handle also drops the handler
  // should this component die without its destroy call.
  levelStartToken = HUDPanel::LevelStart.subscribe([this] { FindJoystick(); }, this);
}

void ControllerJoystickSmooth::onDestroy() {
  // Zero stands for no subscription, so a second call does nothing.
  if (levelStartToken == 0) return;
  HUDPanel::LevelStart.unsubscribe(levelStartToken);
  levelStartToken = 0;
}

// Replaces a joystick assigned by scene data, which is used only until the first LevelStart.
void ControllerJoystickSmooth::FindJoystick() { joystick = scene().findComponent<fb::Joystick>(); }

float ControllerJoystickSmooth::Horizontal() const { return joystick ? joystick->horizontal() : 0.0f; }
float ControllerJoystickSmooth::Vertical() const { return joystick ? joystick->vertical() : 0.0f; }

void ControllerJoystickSmooth::onFixedUpdate() {
  GameManager* game = GameManager::Instance();
  if (!game || !game->CheckState(GameState::Play)) return;
  switch (controllerDirection) {
    case ControllerDirection::Horizontal:
      MoveHorinzontal();
      break;
    case ControllerDirection::Vertical:
      MoveVertical();
      break;
    case ControllerDirection::Both:
      MoveJoystick();
      break;
    case ControllerDirection::Line:
      MoveDefaultDirection();
      break;
  }
}

void ControllerJoystickSmooth::MoveHorinzontal() {
  fb::SceneObject& self = object();
  const fb::Vec3 S = self.position();
  // The target lies at most the stick's deflection ahead. At speed 10 and a 0.02 s step the cap is
  // 0.2 units, so deflections above 0.2 all move at full speed. The clamp acts even with the stick
  // at rest: an object at x = 7 with range 5 walks back to 5.
  fb::Vec3 T = S + Horizontal() * fb::Vec3(1.0f, 0.0f, 0.0f);
  T.x = fb::clamp(T.x, -range, range);
  self.setPosition(fb::moveTowards(S, T, moveSpeed * engine().time().deltaTime()));
}

void ControllerJoystickSmooth::MoveVertical() {
  fb::SceneObject& self = object();
  const fb::Vec3 S = self.position();
  fb::Vec3 T = S + Vertical() * fb::Vec3(0.0f, 0.0f, 1.0f);
  T.z = fb::clamp(T.z, -range, range);
  self.setPosition(fb::moveTowards(S, T, moveSpeed * engine().time().deltaTime()));
}

void ControllerJoystickSmooth::MoveJoystick() {
  fb::SceneObject& self = object();
  const fb::Vec3 S = self.position();
  const fb::Vec3 D = fb::Vec3(0.0f, 0.0f, 1.0f) * Vertical() + fb::Vec3(1.0f, 0.0f, 0.0f) * Horizontal();
  const fb::Vec3 T(S.x + D.x, S.y, S.z + D.z);
  // Also keeps a zero vector out of lookRotation, so the object holds its last facing when the
  // stick is released.
  if (fb::magnitude(D) <= kMinDirection) return;
  const float dt = engine().time().deltaTime();
  self.setRotation(fb::slerp(self.rotation(), fb::lookRotation(D), rotateSpeed * dt));
  // The step is D times moveSpeed * dt, so a lighter push moves slower; range does not limit this
  // mode.
  self.setPosition(fb::lerp(S, T, moveSpeed * dt));
}

void ControllerJoystickSmooth::MoveDefaultDirection() {
  fb::SceneObject& self = object();
  const fb::Vec3 S = self.position();
  // A stick in none of the four zones leaves the target at the world origin.
  fb::Vec3 T(0.0f);
  // One axis must pass 0.5 while the other stays inside it. With range 5, a stick at (0.2, 0.9)
  // sends an object at (1, 0, 2) towards (1, 0, 5).
  if (Vertical() > kZone && inside(Horizontal()))
    T = fb::Vec3(S.x, S.y, range);
  else if (Vertical() < -kZone && inside(Horizontal()))
    T = fb::Vec3(S.x, S.y, -range);
  else if (Horizontal() > kZone && inside(Vertical()))
    T = fb::Vec3(range, S.y, S.z);
  else if (Horizontal() < -kZone && inside(Vertical()))
    T = fb::Vec3(-range, S.y, S.z);
  // Either axis at exactly zero skips the step, which also keeps a released or missing joystick
  // from sending the object to the origin.
  if (Horizontal() == 0.0f || Vertical() == 0.0f) return;
  // Looking at a point it already stands on keeps the rotation it has.
  const fb::Vec3 toTarget = T - S;
  if (fb::sqrMagnitude(toTarget) > 0.0f) self.setRotation(fb::lookRotation(toTarget));
  self.setPosition(fb::moveTowards(S, T, moveSpeed * engine().time().deltaTime()));
}

void ControllerJoystickSmooth::describe(fb::TypeBuilder<ControllerJoystickSmooth>& type) {
  type.name("ControllerJoystickSmooth")
      .field("controllerDirection", &ControllerJoystickSmooth::controllerDirection)
      .field("joystick", &ControllerJoystickSmooth::joystick)
      .field("moveSpeed", &ControllerJoystickSmooth::moveSpeed)
      .field("rotateSpeed", &ControllerJoystickSmooth::rotateSpeed)
      .field("range", &ControllerJoystickSmooth::range);
}
