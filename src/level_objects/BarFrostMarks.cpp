#include "level_objects/BarFrostMarks.h"

#include "level_objects/Rot.h"
#include "level_objects/Rot_01.h"
#include "level_objects/Rot_03.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/GameContext.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"
#include "presentation/SettingKeys.h"

void BarFrostMarks::describe(fb::TypeBuilder<BarFrostMarks>& type) {
  type.name("BarFrostMarks")
      .field("frost_01", &BarFrostMarks::frost_01)
      .field("frost_02", &BarFrostMarks::frost_02)
      .field("frost_03", &BarFrostMarks::frost_03)
      .field("frost_04", &BarFrostMarks::frost_04);
}

int BarFrostMarks::StageOf(double level) {
  // The pieces freeze in double precision and the driver's bands are 32-bit floats: each is
  // compared in the type the bar itself uses, so the shells change with the bar's speed.
  if (level < Rot_03::kFreezesBelow) return 4;
  if (static_cast<float>(level) < Rot::kSlowestBelow) return 3;
  if (static_cast<float>(level) < Rot::kSlowerBelow) return 2;
  if (static_cast<float>(level) < Rot::kSlowBelow) return 1;
  return 0;
}

double BarFrostMarks::Level() const {
  if (const Rot_01* piece = object().getComponent<Rot_01>()) {
    return piece->rot ? static_cast<double>(piece->rot->ami) : 1.0;
  }
  if (const Rot_03* piece = object().getComponent<Rot_03>()) return static_cast<double>(piece->ami);
  return 1.0;
}

void BarFrostMarks::onUpdate() {
  const bool aid = engine().settings().getInt(kColorVisionSetting, 0) != 0;
  // A shattered piece has its renderer turned off; its shells go with it.
  const fb::MeshRenderer* own = object().getComponent<fb::MeshRenderer>();
  const bool whole = own == nullptr || own->enabled();
  const int shells = aid && whole ? StageOf(Level()) : 0;
  if (shells == shown_) return;
  shown_ = shells;
  const fb::Ref<fb::SceneObject>* frost[] = {&frost_01, &frost_02, &frost_03, &frost_04};
  for (int i = 0; i < 4; ++i) {
    if (*frost[i]) (*frost[i])->setActive(i + 1 == shells);
  }
}
