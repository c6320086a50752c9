/*
 * Puts the level object classes into the engine's type registry under quoted names, with pointers
 * to the fields and methods that are to be reached by name. registerLevelObjectTypes fetches the
 * registry once and passes the same reference to one helper per family, and each helper chains its
 * field and method calls onto the result of add. The compiler checks the member pointers but not
 * the strings, so renaming a member leaves its registered name as it was. Private timers and flags
 * of the components are not listed and start from their in-class initializers.
 */
#include "level_objects/LevelObjectTypes.h"

#include "level_objects/Box_Target.h"
#include "level_objects/Box_Target_02.h"
#include "level_objects/Coin.h"
#include "level_objects/DIe_Lava.h"
#include "level_objects/Destroy_Dude.h"
#include "level_objects/Hide_Dude.h"
#include "level_objects/Ice.h"
#include "level_objects/Ice_Dude.h"
#include "level_objects/Lava_Cube.h"
#include "level_objects/Lava_Sup.h"
#include "level_objects/Lazer_Dude.h"
#include "level_objects/Lazer_Script.h"
#include "level_objects/Move_Ins_02.h"
#include "level_objects/Rot.h"
#include "level_objects/Rot_01.h"
#include "level_objects/Rot_02.h"
#include "level_objects/Rot_03.h"
#include "level_objects/Sup.h"
#include "level_objects/Tip.h"
#include "level_objects/Tip_02.h"
#include "level_objects/Win_Dude.h"
#include "level_objects/Winter_Bla2.h"
#include "level_objects/freeze_box.h"
#include "level_objects/winter_box.h"
#include "platform/data/TypeRegistry.h"
#include "platform/loop/Engine.h"
#include "player/Player.h"

namespace {

void registerBoxTypes(fb::TypeRegistry& types) {
  types.add<Box_Target>("Box_Target")
      .field("fillAmount", &Box_Target::fillAmount)
      .field("freezing_01", &Box_Target::freezing_01)
      .field("freezing_02", &Box_Target::freezing_02)
      .field("freezing_03", &Box_Target::freezing_03)
      .field("freezing_04", &Box_Target::freezing_04)
      .field("right", &Box_Target::right)
      .field("left", &Box_Target::left)
      .field("speed", &Box_Target::speed)
      .field("stop", &Box_Target::stop)
      .field("part", &Box_Target::part)
      .field("surve", &Box_Target::surve)
      .field("cube_des", &Box_Target::cube_des)
      .field("die_once", &Box_Target::die_once)
      .field("new_winter", &Box_Target::new_winter)
      .field("my_parent", &Box_Target::my_parent)
      .field("force", &Box_Target::force)
      .field("new_cube", &Box_Target::new_cube)
      .field("ins_speed", &Box_Target::ins_speed)
      .field("partic", &Box_Target::partic);
  // Tip watches this class's fillAmount and opens its barrier below 0.3. The list has three
  // freezing fields where Box_Target has four.
  types.add<Box_Target_02>("Box_Target_02")
      .field("fillAmount", &Box_Target_02::fillAmount)
      .field("freezing_01", &Box_Target_02::freezing_01)
      .field("freezing_02", &Box_Target_02::freezing_02)
      .field("freezing_03", &Box_Target_02::freezing_03)
      .field("new_winter", &Box_Target_02::new_winter)
      .field("force", &Box_Target_02::force)
      .field("my_parent", &Box_Target_02::my_parent)
      .field("full_lava", &Box_Target_02::full_lava)
      .field("partic", &Box_Target_02::partic)
      .field("bla_01", &Box_Target_02::bla_01)
      .field("bla_02", &Box_Target_02::bla_02)
      .field("bla_03", &Box_Target_02::bla_03)
      .field("bla_04", &Box_Target_02::bla_04);
  // DesDuration and once are both open to the registry, but the elapsed time is not. With once
  // already true the component never respawns anything; with DesDuration at 0 it does so on its
  // first update.
  types.add<Winter_Bla2>("Winter_Bla2")
      .field("winter", &Winter_Bla2::winter)
      .field("last_winter", &Winter_Bla2::last_winter)
      .field("last_move", &Winter_Bla2::last_move)
      .field("DesDuration", &Winter_Bla2::DesDuration)
      .field("once", &Winter_Bla2::once);
  // There is no last_move here, unlike Winter_Bla2: the new group simply appears at this object's
  // own position.
  types.add<Move_Ins_02>("Move_Ins_02")
      .field("winter", &Move_Ins_02::winter)
      .field("last_winter", &Move_Ins_02::last_winter)
      .field("DesDuration", &Move_Ins_02::DesDuration)
      .field("once", &Move_Ins_02::once);
  // An empty box_Target keeps the barrier closed, because onUpdate returns before it compares any
  // level.
  types.add<Tip>("Tip").field("box_Target", &Tip::box_Target);
  types.add<Tip_02>("Tip_02").field("DesDuration", &Tip_02::DesDuration).field("tip", &Tip_02::tip);
}

// Rot works with Rot_01 pieces and Rot_02 with Rot_03 pieces. The pairs keep the freeze level in
// different places: on the bar for the first, on each piece for the second.
void registerRotTypes(fb::TypeRegistry& types) {
  // A value given to ami before the start does not last, since onStart sets it to 1. The speeds go
  // by bands of ami: at 0.9 the bar uses speed_rotate, at 0.7 speed_rotate_01, at 0.5
  // speed_rotate_02 and at 0.2 speed_rotate_03.
  types.add<Rot>("Rot")
      .field("rotate", &Rot::rotate)
      .field("speed_rotate", &Rot::speed_rotate)
      .field("speed_rotate_01", &Rot::speed_rotate_01)
      .field("speed_rotate_02", &Rot::speed_rotate_02)
      .field("speed_rotate_03", &Rot::speed_rotate_03)
      .field("ami", &Rot::ami);
  // rot leads to the shared level and nog to the partner piece that is made harmless after a
  // death. If once_dude is set beforehand, the frozen piece never shatters.
  types.add<Rot_01>("Rot_01")
      .field("end_part", &Rot_01::end_part)
      .field("mat", &Rot_01::mat)
      .field("rot", &Rot_01::rot)
      .field("nog", &Rot_01::nog)
      .field("gg_01", &Rot_01::gg_01)
      .field("gg_02", &Rot_01::gg_02)
      .field("gg_03", &Rot_01::gg_03)
      .field("but_01", &Rot_01::but_01)
      .field("but_02", &Rot_01::but_02)
      .field("once_dude", &Rot_01::once_dude);
  types.add<Rot_02>("Rot_02").field("rotate", &Rot_02::rotate).field("speed_rotate", &Rot_02::speed_rotate);
  // Nothing in Rot_03 resets ami at the start, so a value set through this field takes the place
  // of the initial 1.0 and decides how long the beam needs.
  types.add<Rot_03>("Rot_03")
      .field("end_part", &Rot_03::end_part)
      .field("mat", &Rot_03::mat)
      .field("gg", &Rot_03::gg)
      .field("rot", &Rot_03::rot)
      .field("gg_01", &Rot_03::gg_01)
      .field("gg_02", &Rot_03::gg_02)
      .field("gg_03", &Rot_03::gg_03)
      .field("ami", &Rot_03::ami)
      .field("mos", &Rot_03::mos);
}

void registerLavaTypes(fb::TypeRegistry& types) {
  // Three of these fields also change during play: Lazer_Script lowers fillAmount in steps of
  // 0.02, and Lava_Sup writes player and moving when it hands the character over.
  types.add<Lava_Cube>("Lava_Cube")
      .field("freezing_01", &Lava_Cube::freezing_01)
      .field("freezing_02", &Lava_Cube::freezing_02)
      .field("freezing_03", &Lava_Cube::freezing_03)
      .field("freezing_04", &Lava_Cube::freezing_04)
      .field("fillAmount", &Lava_Cube::fillAmount)
      .field("part", &Lava_Cube::part)
      .field("renderer", &Lava_Cube::renderer)
      .field("number_01", &Lava_Cube::number_01)
      .field("number_02", &Lava_Cube::number_02)
      .field("number_03", &Lava_Cube::number_03)
      .field("number_04", &Lava_Cube::number_04)
      .field("moving", &Lava_Cube::moving)
      .field("player", &Lava_Cube::player)
      .field("speed", &Lava_Cube::speed)
      .field("target", &Lava_Cube::target)
      .field("partic", &Lava_Cube::partic);
  // Without a block in lava the pick-up zone ignores the character and leaves its gravity on.
  types.add<Lava_Sup>("Lava_Sup").field("lava", &Lava_Sup::lava);
  // Registered by name alone: its single piece of state is the private pulse flag.
  types.add<Lazer_Script>("Lazer_Script");
  types.add<Lazer_Dude>("Lazer_Dude").field("hit", &Lazer_Dude::hit);
  types.add<DIe_Lava>("DIe_Lava");
}

void registerIceTypes(fb::TypeRegistry& types) {
  types.add<Ice_Dude>("Ice_Dude")
      .field("up", &Ice_Dude::up)
      .field("down", &Ice_Dude::down)
      .field("target", &Ice_Dude::target)
      .field("move", &Ice_Dude::move)
      .field("player", &Ice_Dude::player)
      .field("speed", &Ice_Dude::speed)
      .field("winterDuration", &Ice_Dude::winterDuration)
      .field("freeze_down", &Ice_Dude::freeze_down)
      .field("freeze_up", &Ice_Dude::freeze_up);
  // WaitDie is bound with method rather than field, so it can be found by its string as well as
  // called directly.
  types.add<freeze_box>("freeze_box")
      .field("box_01", &freeze_box::box_01)
      .field("box_02", &freeze_box::box_02)
      .field("box_03", &freeze_box::box_03)
      .field("box_04", &freeze_box::box_04)
      .field("parent", &freeze_box::parent)
      .method("WaitDie", &freeze_box::WaitDie);
  types.add<winter_box>("winter_box");
  types.add<Ice>("Ice").field("speed", &Ice::speed).field("move", &Ice::move);
}

void registerFinishTypes(fb::TypeRegistry& types) {
  // Win can be reached by name without a crossing. Called that way it only switches the panels:
  // the game state, the runner and the once flag stay as they were.
  types.add<Win_Dude>("Win_Dude").field("part", &Win_Dude::part).method("Win", &Win_Dude::Win);
  types.add<Coin>("Coin")
      .field("increaseText", &Coin::increaseText)
      .field("particle", &Coin::particle)
      .field("showText", &Coin::showText)
      .field("showParticle", &Coin::showParticle);
  // had is a vector of renderer references and box a single reference, yet both go through the
  // same field call.
  types.add<Sup>("Sup").field("had", &Sup::had).field("box", &Sup::box);
  types.add<Hide_Dude>("Hide_Dude")
      .field("obj_01", &Hide_Dude::obj_01)
      .field("obj_02", &Hide_Dude::obj_02)
      .field("Mos", &Hide_Dude::Mos)
      .field("Mos_01", &Hide_Dude::Mos_01)
      .field("no_01", &Hide_Dude::no_01)
      .field("no_02", &Hide_Dude::no_02)
      .field("no_03", &Hide_Dude::no_03)
      .field("no_04", &Hide_Dude::no_04)
      .field("no_05", &Hide_Dude::no_05);
  types.add<Destroy_Dude>("Destroy_Dude").field("DesDuration", &Destroy_Dude::DesDuration);
}

}  // namespace

void registerLevelObjectTypes(fb::Engine& engine) {
  // Held by reference so that all the helpers fill the engine's own registry and not a copy.
  fb::TypeRegistry& types = engine.types();
  registerBoxTypes(types);
  registerRotTypes(types);
  registerLavaTypes(types);
  registerIceTypes(types);
  registerFinishTypes(types);
}
