/*
 * Runs JSON scene data through the loader and compares both the objects it builds and the text it
 * refuses with. Scenes on disk go through startWithScene, while inline text goes through load,
 * which returns an error line or an empty string when the text is accepted. The error tests are
 * tables that pair an input with the exact message expected after the file name, and a loop builds
 * a new engine for each row so that one failure cannot colour the next. The moment log shared
 * through coretest serves as the witness that a refused scene never ran component code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/data/SceneData.h"

namespace {

using coretest::Holder;
using coretest::makeEngine;
using coretest::Mood;
using coretest::Probe;

// Only a label for text that is passed in directly. The loops build the expected message from this
// constant, so the prefix has to come back exactly as it was given.
constexpr const char* kFile = "data/levels/level_03.json";

// Returns the loader's message, which is empty on success. The built roots are dropped here, so a
// caller can judge the outcome only by that string and by the moment log.
std::string load(fb::Engine& engine, const std::string& text) {
  std::vector<fb::SceneObject*> roots;
  return coretest::buildText(engine, text, kFile, roots);
}

// Puts the given fields on a Holder in the second object, so errors from them begin with
// objects[1].components[0]. Object "a" carries a Probe to give references a valid target, while
// "b" has none, which is what lets a probe reference to "b" fail on the component type instead of
// on the id. The fields follow a comma, so they must not be empty or end with a comma.
std::string holderWith(const std::string& fields) {
  return R"({ "objects": [ { "id": "a", "components": [ { "type": "Probe" } ] },
                           { "id": "b", "components": [ { "type": "Holder", )" +
         fields + R"( } ] } ] })";
}

// The expected values mirror the AllFields scene, so a change to that data needs a matching change
// here. The lookups use ASSERT because the later lines dereference their results.
TEST(SceneData, LoadsEveryFieldKindTheHierarchyAndThePlacement) {
  auto engine = makeEngine();
  ASSERT_TRUE(engine->startWithScene("AllFields")) << engine->fatalError();
  fb::SceneObject* holder = engine->scene().find("Holder");
  ASSERT_NE(holder, nullptr);
  // Marker is inactive in this scene, as checked further down, so the lookup passes true to reach
  // hidden objects too.
  fb::SceneObject* marker = engine->scene().find("Marker", true);
  ASSERT_NE(marker, nullptr);
  const Holder& h = *holder->getComponent<Holder>();

  EXPECT_TRUE(h.flag);
  EXPECT_EQ(h.count, -4);
  EXPECT_FLOAT_EQ(h.speed, 2.25f);
  EXPECT_DOUBLE_EQ(h.weight, 0.125);
  EXPECT_EQ(h.title, "Hello");
  EXPECT_EQ(h.size, fb::Vec2(3, 4));
  EXPECT_EQ(h.offset, fb::Vec3(5, 6, 7));
  EXPECT_EQ(h.tint, fb::Color(0.5f, 0.25f, 1.0f, 1.0f)) << "a colour without alpha is opaque";
  EXPECT_EQ(h.mood, Mood::Sleepy);
  EXPECT_EQ(h.target.get(), marker);
  EXPECT_EQ(h.probe.get(), marker->getComponent<Probe>());
  EXPECT_EQ(h.anyComponent.get(), marker->getComponent<Probe>());
  // Comparing with a template requested by path shows that the loader and a direct request end at
  // the same template, not at two separate loads of one file.
  EXPECT_EQ(h.part, engine->prefab("templates/shell.json"));
  EXPECT_EQ(h.steps, (std::vector<int>{1, 2, 3}));
  // The null in the middle must stay as an empty slot. If it were skipped, the list would have two
  // entries and the holder would move from index 2 to index 1.
  ASSERT_EQ(h.targets.size(), 3u);
  EXPECT_EQ(h.targets[0].get(), marker);
  EXPECT_FALSE(h.targets[1]);
  EXPECT_EQ(h.targets[2].get(), holder);
  EXPECT_EQ(h.waypoint.at, fb::Vec3(0, 0, 9));
  EXPECT_EQ(h.waypoint.pause, 0.0f) << "a field left out keeps its default";
  EXPECT_EQ(h.waypoint.marker.get(), marker);
  ASSERT_EQ(h.route.size(), 2u);
  EXPECT_EQ(h.route[0].pause, 0.5f);
  EXPECT_EQ(h.route[1].at, fb::Vec3(1, 1, 1));

  EXPECT_TRUE(holder->compareTag("Player"));
  EXPECT_TRUE(marker->compareTag("Untagged"));
  EXPECT_EQ(marker->parent(), holder);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_FALSE(marker->getComponent<Probe>()->enabled());
  EXPECT_EQ(marker->getComponent<Probe>()->label, "M");
  // Parent scale applies before parent rotation. For example, a local offset of (0, 0, 1) doubles
  // to (0, 0, 2), a quarter turn about y carries it to (2, 0, 0), and adding the holder's (1, 2,
  // 3) gives (3, 2, 3). The tolerance absorbs rounding from the rotation.
  const fb::Vec3 world = marker->position();  // (1,2,3) + turned 90 degrees, scaled by 2
  EXPECT_NEAR(world.x, 3.0f, 1e-4f);
  EXPECT_NEAR(world.y, 2.0f, 1e-4f);
  EXPECT_NEAR(world.z, 3.0f, 1e-4f);
  EXPECT_NEAR(holder->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(holder->localScale(), fb::Vec3(2));
}

// Two styles of location are expected. Text that cannot be parsed is reported by line and column,
// both counted from 1; text that parses but has the wrong shape is reported by its path in the
// document, with array indexes counted from 0.
TEST(SceneData, BadDataIsOneLineNamingTheFileThePlaceAndWhatWasExpected) {
  struct Case {
    // A std::string and not a char pointer, because one input holds a NUL byte in its middle and a
    // pointer would lose everything from there on.
    std::string text;
    std::string error;  // after "data/levels/level_03.json: "
  };
  // The NUL row passes its length by hand: 17 characters of valid JSON, the NUL as the 18th and a
  // brace as the 19th, hence column 18. Numbers fail for separate reasons with separate wording:
  // 1e39 is a valid double but too large for a float field, 2.5 is not whole, and 3000000000 is
  // whole but beyond a 32-bit int. The "sped" row spells out Holder's field names in order, so
  // adding or reordering fields there changes the expected text.
  const Case cases[] = {
      {"{ \"objects\": [\n  { \"id\": \"a\" }\n  { \"id\": \"b\" } ] }",
       "line 3, column 3: malformed JSON: expected ',' or ']' after an array's element, got '{'"},
      {"", "line 1, column 1: malformed JSON: expected a value, got the end of the file"},
      {"{ \"objects\": [\n  { \"position\": [1, -1e999, 3] } ] }", "line 2, column 21: number out of range"},
      {std::string("{ \"objects\": [] }\0{", 19), "line 1, column 18: a NUL byte cannot appear in a data file"},
      {holderWith(R"("speed": 1e39)"), "objects[1].components[0].speed: expected a number from -3.4e38 to 3.4e38"},
      {holderWith(R"("tint": -1e300)"), "objects[1].components[0].tint: expected a number from -3.4e38 to 3.4e38"},
      {"[1, 2]", "expected an object with an \"objects\" array"},
      {R"({ "objects": [ 5 ] })", "objects[0]: expected an object"},
      {R"({ "objects": [ { "colour": 1 } ] })", "objects[0].colour: unknown key"},
      {R"({ "objects": [ { "id": 3 } ] })", "objects[0].id: expected a string"},
      {R"({ "objects": [ { "id": "a" }, { "id": "a" } ] })", "objects[1].id: duplicate id \"a\""},
      {R"({ "objects": [ { "position": [1, 2] } ] })", "objects[0].position: expected an array of 3 numbers"},
      {R"({ "objects": [ { "scale": [1, "2", 3] } ] })", "objects[0].scale[1]: expected a number"},
      {R"({ "objects": [ { "active": 1 } ] })", "objects[0].active: expected true or false"},
      {R"({ "objects": [ { "id": "a", "parent": "zz" } ] })", "objects[0].parent: unknown object id \"zz\""},
      {R"({ "objects": [ { "id": "a", "parent": "a" } ] })", "objects[0].parent: an object cannot be its own parent"},
      {R"({ "objects": [ { "components": { "type": "Probe" } } ] })", "objects[0].components: expected an array"},
      {R"({ "objects": [ { "components": [ { "label": "x" } ] } ] })",
       "objects[0].components[0]: expected an object with a \"type\""},
      {R"({ "objects": [ { "components": [ { "type": "Nope" } ] } ] })",
       "objects[0].components[0].type: unknown component type \"Nope\""},
      {R"({ "objects": [ { "components": [ { "type": "Probe", "enabled": "no" } ] } ] })",
       "objects[0].components[0].enabled: expected true or false"},
      {holderWith(R"("sped": 1)"),
       "objects[1].components[0].sped: unknown field of Holder; did you mean `speed`? fields: "
       "flag, count, speed, weight, title, size, offset, tint, mood, target, probe, anyComponent, part, steps, "
       "targets, waypoint, route, enabled"},
      {holderWith(R"("speed": "fast")"), "objects[1].components[0].speed: expected a number"},
      {holderWith(R"("flag": 1)"), "objects[1].components[0].flag: expected true or false"},
      {holderWith(R"("count": 2.5)"), "objects[1].components[0].count: expected a whole number"},
      {holderWith(R"("count": 3000000000)"),
       "objects[1].components[0].count: expected a whole number from -2147483648 to 2147483647"},
      {holderWith(R"("title": 4)"), "objects[1].components[0].title: expected a string"},
      {holderWith(R"("tint": [1, 1])"),
       "objects[1].components[0].tint: expected a number or an array of 3 or 4 numbers"},
      {holderWith(R"("mood": "Happy")"), "objects[1].components[0].mood: expected one of Calm, Angry, Sleepy"},
      {holderWith(R"("mood": 1)"), "objects[1].components[0].mood: expected one of Calm, Angry, Sleepy"},
      {holderWith(R"("target": "a")"), "objects[1].components[0].target: expected {\"ref\": \"ID\"} or null"},
      {holderWith(R"("target": { "ref": "ghost" })"),
       "objects[1].components[0].target.ref: unknown object id \"ghost\""},
      {holderWith(R"("probe": { "ref": "b" })"),
       "objects[1].components[0].probe: object \"b\" has no component of the expected type"},
      {holderWith(R"("probe": { "ref": "a", "component": "Nope" })"),
       "objects[1].components[0].probe.component: unknown component type \"Nope\""},
      {holderWith(R"("steps": [1, "x"])"), "objects[1].components[0].steps[1]: expected a whole number"},
      {holderWith(R"("steps": 1)"), "objects[1].components[0].steps: expected an array"},
      {holderWith(R"("targets": [ { "ref": "a" }, { "ref": "nope" } ])"),
       "objects[1].components[0].targets[1].ref: unknown object id \"nope\""},
      {holderWith(R"("waypoint": { "speed": 1 })"), "objects[1].components[0].waypoint.speed: unknown field"},
      {holderWith(R"("route": [ {}, { "at": [1, 2, "z"] } ])"),
       "objects[1].components[0].route[1].at[2]: expected a number"},
      {holderWith(R"("part": { "template": 5 })"), "objects[1].components[0].part.template: expected a path"},
      {holderWith(R"("part": { "template": "templates/nowhere.json" })"),
       "objects[1].components[0].part.template: data/templates/nowhere.json: cannot open the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto engine = makeEngine();
    EXPECT_EQ(load(*engine, c.text), std::string(kFile) + ": " + c.error);
    // In the holderWith rows object "a" and its Probe are valid and come before the faulty Holder.
    // An empty log therefore means that creation moments wait until the whole file has been
    // accepted.
    EXPECT_TRUE(coretest::momentLog().empty()) << "nothing of a refused file came to life";
  }
}

// Well-formed values that no level needs and that would exhaust memory or overflow at run
// time: every count, size, rate and length has an upper bound, checked at load.
TEST(SceneData, HostileCountsSizesRatesAndLengthsAreRefusedAtLoad) {
  // Here the text is the inside of a component's braces, type included, so a row can pick its own
  // component type.
  struct Case {
    const char* component;
    const char* error;  // after "objects[0].components[0]."
  };
  // Limits belong to a field of a particular type: "size" stops at 100 on a ParticleBurst but at
  // 10000 per axis on a BoxCollider. Values below the range get the same message as values above
  // it. A tint given as the single number 1.5 is reported at tint[0], as if it had been written as
  // an array.
  const Case cases[] = {
      {R"("type": "ParticleBurst", "count": 2147483647)", "count: expected a whole number from 0 to 10000"},
      {R"("type": "ParticleBurst", "count": -1)", "count: expected a whole number from 0 to 10000"},
      {R"("type": "ParticleBurst", "looping": true, "rate": 3e38)", "rate: expected a number from 0 to 1000"},
      {R"("type": "ParticleBurst", "lifetime": 1e9)", "lifetime: expected a number from 0 to 60"},
      {R"("type": "ParticleBurst", "size": -0.5)", "size: expected a number from 0 to 100"},
      {R"("type": "LaserBeam", "length": 1e20)", "length: expected a number from 0 to 1000"},
      {R"("type": "BoxCollider", "size": [1, 1e30, 1])", "size[1]: expected a number from 0 to 10000"},
      {R"("type": "SphereCollider", "radius": -2)", "radius: expected a number from 0 to 10000"},
      {R"("type": "Text", "fontSize": 1000000)", "fontSize: expected a whole number from 0 to 2048"},
      {R"("type": "Animator", "states": [{"name": "A", "length": 1e10}])",
       "states[0].length: expected a number from 0 to 3600"},
      // A colour's channels run from 0 to 1, as the format says.
      {R"("type": "MeshRenderer", "material": { "color": [2, 0.5, 0] })",
       "material.color[0]: expected a number from 0 to 1"},
      {R"("type": "Text", "color": [1, 1, 1, -0.5])", "color[3]: expected a number from 0 to 1"},
      {R"("type": "Holder", "tint": 1.5)", "tint[0]: expected a number from 0 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    auto engine = makeEngine();
    const std::string text =
        std::string(R"({ "objects": [ { "id": "a", "components": [ { )") + c.component + " } ] } ] }";
    EXPECT_EQ(load(*engine, text), std::string(kFile) + ": objects[0].components[0]." + c.error);
  }
  // The bounds themselves are good values.
  auto engine = makeEngine();
  // The limits are inclusive, so 10000, 1000 and 60 must load, as must colour channels of exactly
  // 0 and 1. The Position key holds 40 and -3 to show that the 0 to 1 range is tied to colours and
  // does not reach animation values.
  EXPECT_EQ(load(*engine, R"({ "objects": [ { "components": [
      { "type": "ParticleBurst", "count": 10000, "rate": 1000, "lifetime": 60, "looping": true },
      { "type": "Text", "color": [0, 1, 0, 1] },
      { "type": "Animator", "states": [ { "name": "A", "tracks": [ { "property": "Position",
        "keys": [ { "time": 0, "value": [0, 40, -3] } ] } ] } ] } ] } ] })"),
            "")
      << "four numbers that are not a colour keep any value";
}

TEST(SceneData, AFileThatFailsStopsTheLoadWithItsLine) {
  struct Case {
    const char* scene;
    std::string error;
  };
  // The last row shows how messages nest: the scene file, then the place in it that names the
  // template, then the template's own path and its error.
  const Case cases[] = {
      {"Nowhere", "data/scenes/Nowhere.json: cannot open the file"},
      {"BadField", "data/scenes/BadField.json: objects[1].components[1].speed: expected a number"},
      {"MissingTemplate",
       "data/scenes/MissingTemplate.json: objects[0].components[0].part.template: data/templates/nowhere.json: cannot "
       "open the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    auto engine = makeEngine();
    EXPECT_FALSE(engine->startWithScene(c.scene));
    EXPECT_EQ(engine->fatalError(), c.error);
    EXPECT_TRUE(coretest::momentLog().empty());
  }
  // A game asking for a template that is not there at run time stops the run the same way.
  auto engine = makeEngine();
  engine->startEmptyScene();
  // The path is given relative to the data folder, yet the message adds "data/" in front. The
  // returned prefab tests false, so a caller has to check it before using its root.
  EXPECT_FALSE(engine->prefab("templates/nowhere.json"));
  EXPECT_EQ(engine->fatalError(), "data/templates/nowhere.json: cannot open the file");
}

TEST(SceneData, BuildListErrorsNameTheFile) {
  struct Case {
    const char* content;  // nullptr: no file at all
    const char* error;
  };
  // Unlike a scene file, a build list that is cut short gets the same message as one holding the
  // wrong kind of value, without line or column. A wrong entry is named by its index, so the
  // number 3 in second place is [1].
  const Case cases[] = {
      {nullptr, "data/build.json: cannot open the file"},
      {"[\"Loading\", 3]", "data/build.json: [1]: expected a scene name"},
      {"{\"scenes\": []}", "data/build.json: expected an array of scene names"},
      {"[\"Loading\"", "data/build.json: expected an array of scene names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A new folder for each row keeps a build.json written by one row from being found by another,
    // which the row without a file depends on. It is declared before the engine and so outlives
    // it.
    coretest::TempDir root;
    if (c.content) coretest::writeFile(root.file("build.json"), c.content);
    fb::EngineConfig cfg = coretest::fixtureConfig();
    // The engine reads from the temporary folder, but the expected messages still say
    // "data/build.json": errors show the path under a fixed "data/" name, not the real root.
    cfg.dataRoot = root.path();
    fb::Engine engine(cfg);
    EXPECT_FALSE(engine.loadBuildList());
    EXPECT_EQ(engine.fatalError(), c.error);
  }
}

}  // namespace
