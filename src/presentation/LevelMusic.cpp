/*
 * Registers the component's type name and its one described field, music.
 */
#include "presentation/LevelMusic.h"

#include "platform/object/TypeBuilder.h"

void LevelMusic::describe(fb::TypeBuilder<LevelMusic>& type) {
  type.name("LevelMusic").field("music", &LevelMusic::music);
}
