// Object entries that stand for a whole template file: placed, overridden by inner id,
// nested, referred into, and refused with one line when they are wrong.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/data/SceneData.h"

namespace {

using coretest::Holder;
using coretest::makeEngine;
using coretest::Probe;

// The name the scene text goes by: buildText takes it along with the text, and the mistake tests
// expect it at the head of the error line.
constexpr const char* kFile = "data/levels/level_09.json";

// Builds the text into a fresh scene and brings it to life; the error line, empty on success.
std::string load(fb::Engine& engine, const std::string& text) {
  std::vector<fb::SceneObject*> roots;
  const std::string error = coretest::buildText(engine, text, kFile, roots);
  // Only a text that built without error comes to life, which lets the mistake test demand an
  // empty moment log after a refusal.
  if (error.empty()) engine.scene().bringToLife(roots);
  return error;
}

// Compares each axis within 1e-4 because turns and scales are worked out in floats, so a
// coordinate that should be 9 may miss it by a rounding error.
void expectNear(fb::Vec3 got, fb::Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Finds the root by name in the scene, then follows a path of names below it. An empty path gives
// the root itself, and a root that is not there gives null, so callers that go on to use the
// result must check it first.
fb::SceneObject* child(fb::Engine& engine, const std::string& root, const std::string& path) {
  fb::SceneObject* r = engine.scene().find(root);
  return r && !path.empty() ? r->findChild(path) : r;
}

TEST(TemplateInstances, ACopyIsPlacedOverriddenAndReferredInto) {
  auto engine = makeEngine();
  // Overrides and refs go by id ("tip", "t1/barrel"), while the checks below walk by name
  // ("Barrel/Tip"). The tip has two override entries because an entry without a type changes the
  // object's own keys, such as active and position, and one with a type changes the fields of that
  // component.
  const std::string scene = R"({ "objects": [
    { "id": "track", "name": "Track", "position": [0, 0, 100] },
    { "id": "t1", "template": "templates/turret.json", "parent": "track",
      "position": [3, 0, 5], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "overrides": [
        { "id": "turret", "type": "Holder", "title": "big gun", "speed": 4, "target": { "ref": "track" } },
        { "id": "tip", "active": true, "position": [0, 0, 3] },
        { "id": "tip", "type": "Probe", "enabled": true, "label": "hot tip" } ] },
    { "id": "t2", "name": "Spare", "template": "templates/turret.json", "parent": "track" },
    { "id": "watcher", "name": "Watcher", "components": [
      { "type": "Holder", "target": { "ref": "t1/barrel" }, "probe": { "ref": "t1/tip" },
        "targets": [ { "ref": "t2" }, { "ref": "t2/tip" } ] } ] } ] })";
  ASSERT_EQ(load(*engine, scene), "");

  fb::SceneObject* t1 = child(*engine, "Track", "Turret");
  fb::SceneObject* t2 = child(*engine, "Track", "Spare");
  ASSERT_TRUE(t1 && t2) << "an instance keeps its template's name unless it is given one";
  // The position in an instance entry is local to its parent: (3, 0, 5) under Track at z 100 gives
  // z 105.
  expectNear(t1->position(), fb::Vec3(3, 0, 105));
  expectNear(t1->localScale(), fb::Vec3(2, 2, 2));
  // Turned a quarter about y and doubled: the barrel 1 up becomes 2 up.
  expectNear(t1->findChild("Barrel")->position(), fb::Vec3(3, 2, 105));
  // The override puts the tip 3 along z from the barrel. Doubled that is 6, and the quarter turn
  // about y carries +z onto +x, so x becomes 3 + 6 while y keeps the barrel's 2.
  expectNear(t1->findChild("Barrel/Tip")->position(), fb::Vec3(3 + 6, 2, 105));

  const Holder& h1 = *t1->getComponent<Holder>();
  EXPECT_EQ(h1.title, "big gun");
  EXPECT_FLOAT_EQ(h1.speed, 4.0f);
  EXPECT_EQ(h1.target.get(), child(*engine, "Track", "")) << "an override may name an object of the file";
  EXPECT_EQ(h1.probe.get(), t1->findChild("Barrel")->getComponent<Probe>()) << "inner references kept";
  EXPECT_EQ(h1.count, 7) << "a field left out keeps the template's value";
  fb::SceneObject* tip = t1->findChild("Barrel/Tip");
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_TRUE(tip->getComponent<Probe>()->enabled());
  EXPECT_EQ(tip->getComponent<Probe>()->label, "hot tip");

  const Holder& h2 = *t2->getComponent<Holder>();
  EXPECT_EQ(h2.title, "gun") << "overrides change one copy only";
  // The template's inner reference has to land on this copy's own barrel, not on the one in t1 or
  // in the template.
  EXPECT_EQ(h2.target.get(), t2->findChild("Barrel"));
  // The template's tip starts inactive, so the active tip in t1 can only come from its override.
  EXPECT_FALSE(t2->findChild("Barrel/Tip")->activeSelf());
  expectNear(t2->position(), fb::Vec3(0, 0, 100));

  // The watcher lies outside both instances and reaches in by id. "t2" alone means the root of
  // that instance, and a field that holds a component, such as probe, takes the Probe of the
  // object its ref names.
  const Holder& w = *engine->scene().find("Watcher")->getComponent<Holder>();
  EXPECT_EQ(w.target.get(), t1->findChild("Barrel"));
  EXPECT_EQ(w.probe.get(), tip->getComponent<Probe>());
  // Stops the test here on a wrong size, since the next lines index into the list.
  ASSERT_EQ(w.targets.size(), 2u);
  EXPECT_EQ(w.targets[0].get(), t2);
  EXPECT_EQ(w.targets[1].get(), t2->findChild("Barrel/Tip"));

  // The template itself is untouched by the overrides of its copies.
  const fb::Prefab turret = engine->prefab("templates/turret.json");
  EXPECT_EQ(turret.root->getComponent<Holder>()->title, "gun");
}

TEST(TemplateInstances, InstancesNestAndAreReachedByTheirPath) {
  auto engine = makeEngine();
  // An id path gains one step for each instance it passes through. Within the battery, "right" is
  // the inner instance itself and "left/turret" is the root object inside the left one; from the
  // scene the battery's own id comes first, as in "b/right/tip".
  const std::string scene = R"({ "objects": [
    { "id": "b", "template": "templates/battery.json", "position": [0, 0, 10],
      "overrides": [ { "id": "left/turret", "type": "Holder", "count": 3 },
                     { "id": "right", "position": [5, 0, 0] } ] },
    { "id": "watcher", "name": "Watcher", "components": [
      { "type": "Holder", "target": { "ref": "b/right/tip" } } ] } ] })";
  ASSERT_EQ(load(*engine, scene), "");
  fb::SceneObject* battery = engine->scene().find("Battery");
  ASSERT_NE(battery, nullptr);
  ASSERT_EQ(battery->children().size(), 2u);
  fb::SceneObject* left = battery->children()[0];
  fb::SceneObject* right = battery->children()[1];
  // The -2 is not in the scene text: left keeps the place battery.json gives it, moved by the
  // battery's z of 10. The right one has its place replaced by (5, 0, 0) and then moved the same
  // way.
  expectNear(left->position(), fb::Vec3(-2, 0, 10));
  expectNear(right->position(), fb::Vec3(5, 0, 10));
  // Only count was overridden from the scene, so the title must still be the one from the turret
  // template.
  EXPECT_EQ(left->getComponent<Holder>()->count, 3);
  EXPECT_EQ(left->getComponent<Holder>()->title, "gun");
  EXPECT_EQ(right->getComponent<Holder>()->title, "right gun") << "the inner template's own override stays";
  EXPECT_EQ(right->getComponent<Holder>()->target.get(), right->findChild("Barrel"));
  EXPECT_EQ(engine->scene().find("Watcher")->getComponent<Holder>()->target.get(), right->findChild("Barrel/Tip"));

  // Spawning the nested template copies what its instances made, references and all.
  fb::SceneObject* spawned = engine->scene().instantiate(*engine->prefab("templates/battery.json").root);
  fb::SceneObject* spawnedRight = spawned->children()[1];
  // A plain copy of the pointer would still aim at the barrel inside the shared template, so the
  // reference has to be mapped onto the new copy.
  EXPECT_EQ(spawnedRight->getComponent<Holder>()->target.get(), spawnedRight->findChild("Barrel"));
}

// Each case is a small scene with one mistake and the exact line it must give. The whole string is
// compared, so the place, the wording, the suggestion and the absence of a second line are all
// held fixed.
TEST(TemplateInstances, MistakesAreOneLineNamingTheFileAndThePlace) {
  struct Case {
    // One or more entries, set between the brackets of the scene's objects array. The last case
    // gives two, which is why its error points at objects[1].
    std::string objects;
    std::string error;  // after "data/levels/level_09.json: "
  };
  // The key shared by the cases that start from a valid turret instance. They give the instance no
  // id, so each error has to place the mistake by its index in the array.
  const std::string t = R"("template": "templates/turret.json")";
  // An error inside a template is led by each file on the way to it. In the first case the scene's
  // objects[0] leads to loop_a, whose objects[1] leads to loop_b, whose objects[1] names loop_a
  // again; the cycle is then spelled out from loop_a back to itself. The case with "index": 1
  // counts from zero: it asks for a second Probe on an object that has one.
  const Case cases[] = {
      {R"({ "id": "x", "template": "templates/loop_a.json" })",
       "objects[0].template: data/templates/loop_a.json: objects[1].template: data/templates/loop_b.json: "
       "objects[1].template: a cycle of templates: data/templates/loop_a.json -> data/templates/loop_b.json -> "
       "data/templates/loop_a.json"},
      {R"({ "template": "templates/nowhere.json" })",
       "objects[0].template: data/templates/nowhere.json: cannot open the file"},
      {R"({ "template": 3 })", "objects[0].template: expected a path"},
      {"{ " + t + R"(, "overrides": [ { "id": "barell", "type": "Probe", "label": "x" } ] })",
       "objects[0].overrides[0].id: no object \"barell\" in data/templates/turret.json; did you mean `barrel`?"},
      {"{ " + t + R"(, "overrides": [ { "id": "barrel", "type": "Probe", "lable": "x" } ] })",
       "objects[0].overrides[0].lable: unknown field of Probe; did you mean `label`? fields: label, enabled"},
      {"{ " + t + R"(, "overrides": [ { "id": "turret", "type": "Holder", "speed": "fast" } ] })",
       "objects[0].overrides[0].speed: expected a number"},
      {"{ " + t + R"(, "overrides": [ { "id": "turret", "type": "Holder", "tint": [2, 0, 0] } ] })",
       "objects[0].overrides[0].tint[0]: expected a number from 0 to 1"},
      {"{ " + t + R"(, "overrides": [ { "id": "turret", "type": "Holdr" } ] })",
       "objects[0].overrides[0].type: unknown component type \"Holdr\"; did you mean `Holder`?"},
      {"{ " + t + R"(, "overrides": [ { "id": "barrel", "type": "Holder" } ] })",
       "objects[0].overrides[0].type: object \"barrel\" of data/templates/turret.json has no Holder; its components: "
       "Probe"},
      {"{ " + t + R"(, "overrides": [ { "id": "turret", "type": "Probe", "index": 1 } ] })",
       "objects[0].overrides[0].type: object \"turret\" of data/templates/turret.json has no component 1 of "
       "type Probe; its components: Probe, Holder"},
      {"{ " + t + R"(, "overrides": [ { "id": "tip", "positon": [0, 0, 1] } ] })",
       "objects[0].overrides[0].positon: unknown key (give \"type\" to change a component's fields); did you "
       "mean `position`?"},
      {"{ " + t + R"(, "overrides": [ { "type": "Probe" } ] })",
       "objects[0].overrides[0]: expected an object with the \"id\" of an object of the template"},
      {"{ " + t + R"(, "overrides": { "id": "tip" } })", "objects[0].overrides: expected an array"},
      {"{ " + t + R"(, "overrides": [ { "id": "turret", "type": "Holder", "target": { "ref": "t9" } } ] })",
       "objects[0].overrides[0].target.ref: unknown object id \"t9\""},
      {"{ " + t + R"(, "components": [ { "type": "Probe" } ] })",
       "objects[0].components: an instance has the components of its template; change them with \"overrides\""},
      {R"({ "id": "a", "overrides": [] })",
       "objects[0].overrides: only an instance (an object with a \"template\") takes overrides"},
      {R"({ "id": "a" }, { "id": "w", "components": [ { "type": "Holder", "target": { "ref": "a/tip" } } ] })",
       "objects[1].components[0].target.ref: unknown object id \"a/tip\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    // A new engine for each case, so that no object or template from an earlier one can affect the
    // result.
    auto engine = makeEngine();
    EXPECT_EQ(load(*engine, R"({ "objects": [ )" + c.objects + " ] }"), std::string(kFile) + ": " + c.error);
    // As load skips bringToLife after an error, an entry here would mean that building the text
    // had itself run a moment before it met the mistake.
    EXPECT_TRUE(coretest::momentLog().empty()) << "nothing of a refused file came to life";
  }
}

// The rule applies to the template file itself, so loading it directly is enough to be refused,
// with no scene that places it.
TEST(TemplateInstances, ATemplateWhoseRootIsAnInstanceIsRefused) {
  auto engine = makeEngine();
  std::string error;
  EXPECT_FALSE(engine->loadPrefab("templates/rootless.json", error));
  EXPECT_EQ(error,
            "data/templates/rootless.json: objects[0].template: the root of a template cannot be an instance; put "
            "the instance under a root object");
}

// A data folder of its own under a folder that holds a file the data must never reach.
struct OwnData {
  // Must stay declared before root, whose initializer calls it: members are initialized in the
  // order of their declaration.
  coretest::TempDir top;
  std::string root = top.file("data");
  // Sets outside.json right beside the data folder, so "../outside.json" taken from the root would
  // reach a real, loadable file. An escape would then succeed and bring in "Stolen" instead of
  // failing for want of a file.
  OwnData() {
    std::filesystem::create_directories(root + "/templates");
    coretest::writeFile(root + "/build.json", R"(["Main"])");
    coretest::writeFile(top.file("outside.json"), R"({ "objects": [ { "id": "stolen", "name": "Stolen" } ] })");
  }
  void write(const std::string& rel, const std::string& text) const { coretest::writeFile(root + "/" + rel, text); }
  // The fixture's settings with only the data root replaced. The test types are registered before
  // the engine is handed out, because the files written here use Holder.
  std::unique_ptr<fb::Engine> engine() const {
    fb::EngineConfig cfg = coretest::fixtureConfig();
    cfg.dataRoot = root;
    auto made = std::make_unique<fb::Engine>(cfg);
    coretest::registerTestTypes(made->types());
    return made;
  }
};

// Template i names template i + 1 (as an instance, or through a template field), the last
// one names none.
void writeChain(const OwnData& data, int files, bool asField) {
  for (int i = 0; i < files; ++i) {
    const std::string next = "templates/t" + std::to_string(i + 1) + ".json";
    // Both links leave their last brace to the closing text below. The field form stays inside the
    // root object; the instance form closes the root and opens a second object under it, since the
    // root of a template cannot be an instance. With 3 files, t0 names t1, t1 names t2, and t2
    // holds a bare root.
    const std::string link =
        i + 1 == files ? ""
        : asField      ? R"(, "components": [ { "type": "Holder", "part": { "template": ")" + next + R"(" } } ])"
                       : R"( }, { "id": "next", "parent": "root", "template": ")" + next + R"(")";
    data.write("templates/t" + std::to_string(i) + ".json", R"({ "objects": [ { "id": "root")" + link + " } ] }");
  }
}

// Every level of nesting is a level of the loader's recursion: a chain thousands deep would
// overflow the stack. One line names the chain, file by file, and the file that went too deep.
TEST(TemplateInstances, TemplatesNestAtMostTheDepthLimit) {
  for (const bool asField : {false, true}) {
    SCOPED_TRACE(asField ? "template fields" : "instances");
    const int limit = static_cast<int>(fb::Engine::kMaxTemplateDepth);
    {
      // Exactly as many files as the limit, t0 up to t(limit - 1), must still load; this fixes the
      // near side of the boundary.
      OwnData data;
      writeChain(data, limit, asField);
      auto engine = data.engine();
      std::string error;
      EXPECT_TRUE(engine->loadPrefab("templates/t0.json", error)) << error;
    }
    OwnData data;
    // Far more files than the limit, so the load has to stop because it counts, not because the
    // chain runs out.
    writeChain(data, 4000, asField);
    auto engine = data.engine();
    std::string error;
    EXPECT_FALSE(engine->loadPrefab("templates/t0.json", error));
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the error begins with the first file.
    EXPECT_EQ(error.rfind("data/templates/t0.json: objects[", 0), 0u) << error.substr(0, 200);
    const std::string deepest = "data/templates/t" + std::to_string(limit) + ".json: templates nest more than " +
                                std::to_string(limit) + " files deep";
    // The distance from the last match to the end equals the length of the match only if the error
    // ends with it. The refused file is t(limit), the first one past the chain that loaded above.
    EXPECT_EQ(error.size() - error.rfind(deepest), deepest.size()) << error.substr(error.size() - 200);
    // The files between the first and the refused one; those two are covered by the checks above.
    for (int i = 1; i < limit; ++i)
      EXPECT_NE(error.find("data/templates/t" + std::to_string(i) + ".json: "), std::string::npos) << i;
  }
}

// A path that data names joins the data folder's own path, so it must stay inside it; a NUL
// byte would cut the name short and open another file than the one named.
TEST(TemplateInstances, TemplatePathsStayInsideTheDataFolder) {
  // Besides plain climbs there are an absolute path, one that enters templates before climbing
  // out, and one with backslashes as separators. The string with the NUL needs its explicit
  // length: built from the literal alone it would end at the NUL and repeat the first path.
  const std::string paths[] = {"../outside.json",
                               "../../../../../etc/passwd",
                               "/etc/passwd",
                               "templates/../../outside.json",
                               std::string("../outside.json\0.x", 17),
                               "templates\\..\\..\\outside.json"};
  for (const std::string& path : paths) {
    std::string quoted;
    // Escapes the path for JSON, so that the parser hands the loader the same bytes, the NUL and
    // the backslashes included.
    for (char c : path)
      quoted += c == '\0' ? std::string("\\u0000") : c == '\\' ? std::string("\\\\") : std::string(1, c);
    const std::string instance = R"({ "objects": [ { "id": "x", "template": ")" + quoted + R"(" } ] })";
    const std::string field =
        R"({ "objects": [ { "id": "x", "components": [ { "type": "Holder", "part": { "template": ")" + quoted +
        R"(" } } ] } ] })";
    // A template can be named by an instance or by a component's field, and both ways must refuse
    // the path.
    for (const std::string& text : {instance, field}) {
      SCOPED_TRACE(text);
      OwnData data;
      auto engine = data.engine();
      std::vector<fb::SceneObject*> roots;
      const std::string error = coretest::buildText(*engine, text, kFile, roots);
      // Looks for the reason alone because the place before it differs between the two texts; the
      // next check holds the part they share.
      EXPECT_NE(error.find(": expected a path inside the data folder"), std::string::npos) << error;
      EXPECT_EQ(error.rfind(std::string(kFile) + ": objects[0].", 0), 0u) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
      EXPECT_EQ(engine->scene().find("Stolen"), nullptr);
    }
  }
}

// A named pipe where a template belongs would hang the load on its open.
TEST(TemplateInstances, ATemplateThatIsNotARegularFileIsRefused) {
  OwnData data;
  // Nothing opens the pipe for writing, so an ordinary open for reading would wait without end. A
  // failed mkfifo stops the test, as the load would then be refused for a missing file instead.
  ASSERT_EQ(mkfifo((data.root + "/templates/pipe.json").c_str(), 0600), 0);
  auto engine = data.engine();
  std::string error;
  EXPECT_FALSE(engine->loadPrefab("templates/pipe.json", error));
  EXPECT_EQ(error, "data/templates/pipe.json: is a named pipe, not a regular file");
}

}  // namespace
