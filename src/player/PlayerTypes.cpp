/*
 * Describes the player components to the engine's type registry, pairing a text name with a
 * pointer to each listed member. The compiler checks the pointers but not the texts, so renaming a
 * member in C++ leaves its registered name as it was, and whatever looks it up by text depends on
 * that name. Private state and the frame and contact callbacks are not listed; the callbacks are
 * virtual overrides and need no name here.
 */
#include "player/PlayerTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/loop/Engine.h"
#include "player/ControllerFollowFinger.h"
#include "player/ControllerFollowFingerRotate.h"
#include "player/ControllerJoystickSmooth.h"
#include "player/ControllerSwipeDetector.h"
#include "player/ControllerSwipeLogger.h"
#include "player/Movement.h"
#include "player/Player.h"

// The registry is taken by reference, so the additions land in the engine's own registry and not
// in a copy. The types do not refer to each other during registration.
void registerPlayerTypes(fb::Engine& engine) {
  fb::TypeRegistry& types = engine.types();
  // Every public field of the character is listed, running state such as shoot, morgoh and
  // shoot_bal beside settings such as DesDuration. The private die_once, once_bla and desTimer are
  // left out, so they begin from their defaults in the class. A new public field has to be added
  // here by hand to be known by name.
  types.add<Player>("Player")
      .field("my_Animator", &Player::my_Animator)
      .field("myParent", &Player::myParent)
      .field("FirePoint", &Player::FirePoint)
      .field("Prefab", &Player::Prefab)
      .field("Instance", &Player::Instance)
      .field("LaserScript", &Player::LaserScript)
      .field("lazer", &Player::lazer)
      .field("shoot", &Player::shoot)
      .field("mos", &Player::mos)
      .field("mos_01", &Player::mos_01)
      .field("Move", &Player::Move)
      .field("Roll", &Player::Roll)
      .field("winter_pos", &Player::winter_pos)
      .field("Gazar_Dude", &Player::Gazar_Dude)
      .field("skin", &Player::skin)
      .field("ragdoll", &Player::ragdoll)
      .field("skin_01", &Player::skin_01)
      .field("finish", &Player::finish)
      .field("die", &Player::die)
      .field("lazer_beam", &Player::lazer_beam)
      .field("die_cube", &Player::die_cube)
      .field("morgoh", &Player::morgoh)
      .field("DesDuration", &Player::DesDuration)
      .field("allowshoot", &Player::allowshoot)
      .field("shoot_bal", &Player::shoot_bal)
      .field("balance_image", &Player::balance_image)
      .field("low_balance", &Player::low_balance)
      .field("normal_balance", &Player::normal_balance)
      .field("danger", &Player::danger)
      .field("canvas", &Player::canvas)
      .field("lava", &Player::lava)
      .method("Enable_Lazer", &Player::Enable_Lazer)
      .method("Disable_Lazer", &Player::Disable_Lazer);

  // run_speed and mos_speed_01 are whole numbers while speed and lava_speed are floats; the member
  // pointers carry those types, so changing one in the class changes what is registered without an
  // edit here.
  types.add<Movement>("Movement")
      .field("speed", &Movement::speed)
      .field("run_speed", &Movement::run_speed)
      .field("mos_speed_01", &Movement::mos_speed_01)
      .field("player", &Movement::player)
      .field("lava_speed", &Movement::lava_speed);

  // The methods are given as plain member pointers, so each has to stay public and have a single
  // overload; a second one would need a cast here to say which is meant.
  types.add<ControllerFollowFinger>("ControllerFollowFinger")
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

  // moveStepUnit and moveRange are also registered for ControllerFollowFinger, but these pointers
  // belong to this class, so the two sets of values are separate.
  types.add<ControllerFollowFingerRotate>("ControllerFollowFingerRotate")
      .field("center", &ControllerFollowFingerRotate::center)
      .field("speedRotate", &ControllerFollowFingerRotate::speedRotate)
      .field("radius", &ControllerFollowFingerRotate::radius)
      .field("moveStepUnit", &ControllerFollowFingerRotate::moveStepUnit)
      .field("moveRange", &ControllerFollowFingerRotate::moveRange)
      .method("RotateZ", &ControllerFollowFingerRotate::RotateZ)
      .method("RotateX", &ControllerFollowFingerRotate::RotateX)
      .method("RotateY", &ControllerFollowFingerRotate::RotateY)
      .method("CCW", &ControllerFollowFingerRotate::CCW)
      .method("CW", &ControllerFollowFingerRotate::CW)
      .method("ResetTransform", &ControllerFollowFingerRotate::ResetTransform);

  // Fields only: no method of this controller is registered to be called by name.
  types.add<ControllerJoystickSmooth>("ControllerJoystickSmooth")
      .field("controllerDirection", &ControllerJoystickSmooth::controllerDirection)
      .field("joystick", &ControllerJoystickSmooth::joystick)
      .field("moveSpeed", &ControllerJoystickSmooth::moveSpeed)
      .field("rotateSpeed", &ControllerJoystickSmooth::rotateSpeed)
      .field("range", &ControllerJoystickSmooth::range);

  types.add<ControllerSwipeDetector>("ControllerSwipeDetector")
      .field("detectSwipeOnlyAfterRelease", &ControllerSwipeDetector::detectSwipeOnlyAfterRelease)
      .field("minDistanceForSwipe", &ControllerSwipeDetector::minDistanceForSwipe);

  // Registered with no members at all; the entry is still needed for the registry to know the type
  // by its name.
  types.add<ControllerSwipeLogger>("ControllerSwipeLogger");
}
