/*
 * Registers the skin, camera and decoration components with the engine's type registry, so that
 * their listed fields can be reached by text name. The texts are separate from the C++ names and
 * do not follow a rename.
 */
#include "presentation/PresentationTypes.h"

#include "platform/loop/Engine.h"
#include "presentation/CameraShake.h"
#include "presentation/LockCameraZ.h"
#include "presentation/Move_Texture.h"
#include "presentation/RandomColor.h"
#include "presentation/Rotation.h"
#include "presentation/Skin.h"
#include "presentation/SkinManager.h"

void registerPresentationTypes(fb::Engine& engine) {
  fb::TypeRegistry& types = engine.types();
  types.add<SkinManager>("SkinManager").field("skins", &SkinManager::skins);
  types.add<Skin>("Skin")
      .field("uiType", &Skin::uiType)
      .field("spriteType", &Skin::spriteType)
      .field("colorType", &Skin::colorType);
  types.add<LockCameraZ>("LockCameraZ").field("m_XPosition", &LockCameraZ::m_XPosition);
  // Only the flag is listed; duration and amount come through ShakeCamera. If the flag is set
  // alone with no time left, the next update just restores the position and disables the
  // component.
  types.add<CameraShake>("CameraShake").field("shaketrue", &CameraShake::shaketrue);
  types.add<Move_Texture>("Move_Texture").field("scrollSpeed", &Move_Texture::scrollSpeed);
  types.add<RandomColor>("RandomColor")
      .field("hueMin", &RandomColor::hueMin)
      .field("hueMax", &RandomColor::hueMax)
      .field("saturationMin", &RandomColor::saturationMin)
      .field("saturationMax", &RandomColor::saturationMax)
      .field("valueMin", &RandomColor::valueMin)
      .field("valueMax", &RandomColor::valueMax);
  types.add<Rotation>("Rotation")
      .field("x", &Rotation::x)
      .field("y", &Rotation::y)
      .field("z", &Rotation::z)
      .field("reverse", &Rotation::reverse)
      .field("speed", &Rotation::speed);
}
