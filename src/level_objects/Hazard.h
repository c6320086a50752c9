#pragma once
#include <string_view>

#include "presentation/HapticKind.h"

namespace fb {
class Collider;
class SceneObject;
}  // namespace fb
class Player;

// What the boxes and rotating bars share: the haptic pulse, finding the character behind a
// contact and switching a piece's look off. The death they deal is the character's own
// (Player::Die).
class Hazard {
 public:
  // The camera's jolt as a frozen piece breaks (seconds, and how far it throws the view).
  static constexpr float kShatterJoltDuration = 0.18f;
  static constexpr float kShatterJoltAmount = 0.12f;

  // One haptic of the kind, at once.
  static void Pulse(HapticKind kind);
  // A freeze stage's crackle from where the hazard is: 1 to 3 as it cools, 4 frozen solid.
  static void FreezeSound(int stage, const fb::SceneObject& at);
  // Any other of its sounds ("Shatter", "Thud"), from where it is.
  static void Sound(std::string_view name, const fb::SceneObject& at);
  // What a frozen-solid piece does as it breaks: the crash from where it is and a short jolt
  // of the camera.
  static void ShatterFeedback(const fb::SceneObject& at);
  // The character behind a collider tagged "Player" (on its object or above it), else null.
  static Player* PlayerOf(fb::Collider& other);
  // Switches off the renderer that draws the object: its mesh, or the group standing for
  // its parts.
  static void TurnOffRenderer(fb::SceneObject* object);
  // An impulse of force straight back along the track, on the body the contact came from.
  static void Push(Player& player, fb::Collider& other, float force);
};
