// What a level designer leans on: a reload that reads every file again, and a check of every
// data file that lists all the mistakes at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../support/TestFiles.h"
#include "CoreTestSupport.h"
#include "platform/builtin/DataCheck.h"

namespace {

using coretest::Holder;
using testsupport::TempDir;
using testsupport::writeFile;

// A data folder of its own, with the test types registered on its engine.
struct DataFolder {
  TempDir dir;
  DataFolder() {
    for (const char* sub : {"scenes", "templates", "levels", "animations"})
      std::filesystem::create_directories(dir.file(sub));
    write("build.json", R"(["Main"])");
  }
  void write(const std::string& rel, const std::string& text) { writeFile(dir.file(rel), text); }
  std::unique_ptr<fb::Engine> engine() {
    fb::EngineConfig cfg = coretest::fixtureConfig();
    cfg.dataRoot = dir.path();
    auto made = std::make_unique<fb::Engine>(cfg);
    coretest::registerTestTypes(made->types());
    return made;
  }
};

std::string gunTemplate(const std::string& title) {
  return R"({ "objects": [ { "id": "gun", "name": "Gun", "components": [ { "type": "Holder", "title": ")" + title +
         R"(" } ] } ] })";
}

TEST(DesignerData, AReloadFromDiskReadsTheSceneAndEveryTemplateAgain) {
  DataFolder data;
  data.write("templates/gun.json", gunTemplate("old"));
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "g", "template": "templates/gun.json" } ] })");
  auto engine = data.engine();
  ASSERT_TRUE(engine->loadBuildList() && engine->startWithScene("Main")) << engine->fatalError();
  EXPECT_EQ(engine->scene().find("Gun")->getComponent<Holder>()->title, "old");

  data.write("templates/gun.json", gunTemplate("new"));
  engine->frame(coretest::kFrame);
  EXPECT_EQ(engine->scene().find("Gun")->getComponent<Holder>()->title, "old") << "loaded once, kept";

  std::string error;
  ASSERT_TRUE(engine->reloadFromDisk({}, error)) << error;
  EXPECT_EQ(engine->scene().find("Gun")->getComponent<Holder>()->title, "old") << "the switch waits for the frame";
  engine->frame(coretest::kFrame);
  ASSERT_TRUE(engine->fatalError().empty()) << engine->fatalError();
  EXPECT_EQ(engine->scene().find("Gun")->getComponent<Holder>()->title, "new");
  EXPECT_EQ(engine->prefab("templates/gun.json").root->getComponent<Holder>()->title, "new");
}

TEST(DesignerData, AReloadWithAMistakeInTheEditKeepsTheRunningSceneAndNamesTheMistake) {
  DataFolder data;
  data.write("templates/gun.json", gunTemplate("old"));
  data.write("templates/spare.json", gunTemplate("spare"));
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "g", "template": "templates/gun.json" } ] })");
  auto engine = data.engine();
  ASSERT_TRUE(engine->loadBuildList() && engine->startWithScene("Main")) << engine->fatalError();
  fb::SceneObject* gun = engine->scene().find("Gun");

  struct Case {
    const char* file;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"templates/gun.json",
       R"({ "objects": [ { "id": "gun", "components": [ { "type": "Holder", "titel": "x" } ] } ] })",
       "data/scenes/Main.json: objects[0].template: data/templates/gun.json: objects[0].components[0].titel: unknown "
       "field of Holder"},
      {"scenes/Main.json", R"({ "objects": [ )", "data/scenes/Main.json: line 1, column 16: malformed JSON"},
      {"templates/spare.json", R"({ "objects": 3 })",
       "data/templates/spare.json: expected an object with an \"objects\" array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string before = testsupport::readFile(data.dir.file(c.file));
    data.write(c.file, c.text);
    std::string error;
    EXPECT_FALSE(engine->reloadFromDisk({"templates/spare.json"}, error));
    EXPECT_EQ(error, c.error);
    engine->frame(coretest::kFrame);
    EXPECT_TRUE(engine->fatalError().empty()) << engine->fatalError();
    EXPECT_EQ(engine->scene().find("Gun"), gun) << "the running scene stays";
    EXPECT_EQ(gun->getComponent<Holder>()->title, "old");
    EXPECT_EQ(engine->prefab("templates/gun.json").root->getComponent<Holder>()->title, "old")
        << "and keeps its templates";
    data.write(c.file, before);
  }
}

TEST(DesignerData, TheCheckReportsEveryBadFileOnItsOwnLineAndPassesSoundOnes) {
  DataFolder data;
  data.write("templates/gun.json", gunTemplate("fine"));
  data.write("templates/broken.json",
             R"({ "objects": [ { "id": "b", "components": [ { "type": "Holder", "sped": 1 } ] } ] })");
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "g", "template": "templates/gun.json",
      "overrides": [ { "id": "gun", "type": "Holder", "titel": "x" } ] } ] })");
  // The build's data folder links to the sources' folders; files are named as under data/.
  TempDir sources;
  std::filesystem::remove(data.dir.file("levels"));
  std::filesystem::create_directory_symlink(sources.path(), data.dir.file("levels"));
  writeFile(sources.file("level_01.json"), R"({ "objects": [ { "id": "level" },
      { "template": "templates/gun.json", "parent": "level" } ] })");
  writeFile(sources.file("level_02.json"), R"({ "objects": [ { "id": "level" } ] )");
  data.write("animations/Spin.json", R"({ "states": 3 })");
  auto engine = data.engine();
  fb::DataCheck check(*engine);
  const std::vector<std::string> errors = check.run();
  EXPECT_EQ(check.filesChecked(), 7);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "data/scenes/Main.json: objects[0].overrides[0].titel: unknown field of Holder");
  EXPECT_EQ(errors[1], "data/templates/broken.json: objects[0].components[0].sped: unknown field of Holder");
  EXPECT_EQ(errors[2], "data/levels/level_02.json: line 1, column 36: malformed JSON");
  EXPECT_EQ(errors[3].rfind("data/animations/Spin.json: ", 0), 0u) << errors[3];
}

}  // namespace
