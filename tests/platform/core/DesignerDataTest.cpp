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
  // Tests declare their DataFolder before the engine, so the engine is destroyed first and the
  // folder outlives it.
  TempDir dir;
  DataFolder() {
    // These folders exist from the start, even when a test writes nothing into them. A test that
    // needs another one, such as strings, creates it itself.
    for (const char* sub : {"scenes", "templates", "levels", "animations", "pictures"})
      std::filesystem::create_directories(dir.file(sub));
    // The default build list names one scene, so a test that starts the engine has to supply
    // scenes/Main.json.
    write("build.json", R"(["Main"])");
  }
  void write(const std::string& rel, const std::string& text) { writeFile(dir.file(rel), text); }
  // Builds an engine on this folder but, unlike coretest::makeEngine, leaves the build list
  // unread. A test can therefore point an engine at broken files and choose whether a run or the
  // check meets them first.
  std::unique_ptr<fb::Engine> engine() {
    // Starting from the fixture settings keeps the log echo off; only the data root is replaced.
    fb::EngineConfig cfg = coretest::fixtureConfig();
    cfg.dataRoot = dir.path();
    auto made = std::make_unique<fb::Engine>(cfg);
    // Registration has to come before any file is loaded, since the files name Probe and Holder as
    // component types.
    coretest::registerTestTypes(made->types());
    return made;
  }
};

// Returns a template with one object, id "gun" and name "Gun", whose Holder carries the given
// title. The title is the marker by which the tests tell which version of the file an object was
// built from. It is pasted into the JSON unescaped, so it must not hold quotes or backslashes.
std::string gunTemplate(const std::string& title) {
  return R"({ "objects": [ { "id": "gun", "name": "Gun", "components": [ { "type": "Holder", "title": ")" + title +
         R"(" } ] } ] })";
}

// Follows one title through three states: the file rewritten without a reload, the reload accepted
// but not yet applied, and the frame that applies it.
TEST(DesignerData, AReloadFromDiskReadsTheSceneAndEveryTemplateAgain) {
  DataFolder data;
  data.write("templates/gun.json", gunTemplate("old"));
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "g", "template": "templates/gun.json" } ] })");
  auto engine = data.engine();
  ASSERT_TRUE(engine->loadBuildList() && engine->startWithScene("Main")) << engine->fatalError();
  EXPECT_EQ(engine->scene().find("Gun")->getComponent<Holder>()->title, "old");

  data.write("templates/gun.json", gunTemplate("new"));
  // A frame runs after the file has changed, which shows that frames alone do not pick up an edit.
  engine->frame(coretest::kFrame);
  EXPECT_EQ(engine->scene().find("Gun")->getComponent<Holder>()->title, "old") << "loaded once, kept";

  std::string error;
  // Success here means only that the files were read and built. The running scene is replaced
  // inside the next frame, so the old title must still be found right after this call.
  ASSERT_TRUE(engine->reloadFromDisk({}, error)) << error;
  EXPECT_EQ(engine->scene().find("Gun")->getComponent<Holder>()->title, "old") << "the switch waits for the frame";
  engine->frame(coretest::kFrame);
  // The switch happens within the frame, so a failure there would show up in fatalError and not in
  // the reload's own result.
  ASSERT_TRUE(engine->fatalError().empty()) << engine->fatalError();
  EXPECT_EQ(engine->scene().find("Gun")->getComponent<Holder>()->title, "new");
  // The template itself must be new as well, not just the copy in the scene, or later copies would
  // still get the old title.
  EXPECT_EQ(engine->prefab("templates/gun.json").root->getComponent<Holder>()->title, "new");
}

// An editor plays what it holds, saved or not: the text stands for the file from then on,
// while a copy made before keeps what it was copied from and its errors name the file.
TEST(DesignerData, ATemplatesTextStandsForItsFileAndLeavesEarlierCopiesAlone) {
  DataFolder data;
  data.write("templates/gun.json", gunTemplate("on disk"));
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "g", "template": "templates/gun.json" } ] })");
  auto engine = data.engine();
  ASSERT_TRUE(engine->loadBuildList() && engine->startWithScene("Main")) << engine->fatalError();
  // Kept to compare the old copy with the edited template. It belongs to the first scene, so it is
  // read only until the scene is started again below.
  fb::SceneObject* before = engine->scene().find("Gun");
  ASSERT_NE(before, nullptr);

  // The file on disk keeps the title "on disk" throughout the test, so finding "edited" proves
  // that the text was used.
  engine->setTemplateText("templates/gun.json", gunTemplate("edited"));
  EXPECT_EQ(engine->prefab("templates/gun.json").root->getComponent<Holder>()->title, "edited");
  EXPECT_EQ(before->getComponent<Holder>()->title, "on disk");
  // A whole scene built afresh names the template and gets the text, not the file.
  ASSERT_TRUE(engine->startWithScene("Main")) << engine->fatalError();
  EXPECT_EQ(engine->scene().find("Gun")->getComponent<Holder>()->title, "edited");
  // A template never on disk at all loads from its text too.
  engine->setTemplateText("levels/new_level.json", gunTemplate("new"));
  // Shared by both loads below; the second one must fill it with a line naming the template.
  std::string error;
  EXPECT_TRUE(engine->loadPrefab("levels/new_level.json", error)) << error;

  engine->setTemplateText("templates/gun.json",
                          R"({ "objects": [ { "id": "gun", "components": [ { "type": "Nope" } ] } ] })");
  // The file on disk is still sound, so this load can fail only if the newer text has replaced
  // both the file and the earlier text. The error still names the path the text stands for.
  EXPECT_FALSE(engine->loadPrefab("templates/gun.json", error));
  EXPECT_NE(error.find("data/templates/gun.json"), std::string::npos) << error;
}

// Each case breaks one file, tries a reload, and then checks that scene and templates are as they
// were before.
TEST(DesignerData, AReloadWithAMistakeInTheEditKeepsTheRunningSceneAndNamesTheMistake) {
  DataFolder data;
  data.write("templates/gun.json", gunTemplate("old"));
  // No scene names this template, so the reload looks at it only because its path is passed in.
  data.write("templates/spare.json", gunTemplate("spare"));
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "g", "template": "templates/gun.json" } ] })");
  auto engine = data.engine();
  ASSERT_TRUE(engine->loadBuildList() && engine->startWithScene("Main")) << engine->fatalError();
  // The pointer is compared after each failed reload. The same address shows that the object was
  // kept, which an equal title alone would not prove.
  fb::SceneObject* gun = engine->scene().find("Gun");

  struct Case {
    const char* file;
    std::string text;
    // The whole line is compared, so path, place, suggestion and field list all have to match.
    std::string error;
  };
  // One mistake each in a template the scene uses, in the scene itself, and in a file only the
  // caller names. Column 16 in the second case is the end of the text: it is 15 characters long,
  // counting the trailing space. The field list follows the order in registerTestTypes with
  // enabled last, so a field added to Holder there has to be added here too.
  const Case cases[] = {
      {"templates/gun.json",
       R"({ "objects": [ { "id": "gun", "components": [ { "type": "Holder", "titel": "x" } ] } ] })",
       "data/templates/gun.json: objects[0].components[0].titel: unknown field of Holder; did you mean `title`? "
       "fields: flag, count, speed, weight, title, size, offset, tint, mood, target, probe, anyComponent, part, steps, "
       "targets, waypoint, route, enabled"},
      {"scenes/Main.json", R"({ "objects": [ )",
       "data/scenes/Main.json: line 1, column 16: malformed JSON: expected a value, got the end of the file"},
      {"templates/spare.json", R"({ "objects": 3 })",
       "data/templates/spare.json: expected an object with an \"objects\" array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The sound text is put back at the end of the round, so that the next case has its own
    // mistake and not this one as well.
    const std::string before = testsupport::readFile(data.dir.file(c.file));
    data.write(c.file, c.text);
    std::string error;
    EXPECT_FALSE(engine->reloadFromDisk({"templates/spare.json"}, error));
    EXPECT_EQ(error, c.error);
    // An accepted reload takes effect in the next frame, so only after a frame is it certain that
    // the refused one left nothing waiting.
    engine->frame(coretest::kFrame);
    EXPECT_TRUE(engine->fatalError().empty()) << engine->fatalError();
    EXPECT_EQ(engine->scene().find("Gun"), gun) << "the running scene stays";
    EXPECT_EQ(gun->getComponent<Holder>()->title, "old");
    EXPECT_EQ(engine->prefab("templates/gun.json").root->getComponent<Holder>()->title, "old")
        << "and keeps its templates";
    data.write(c.file, before);
  }
}

// Mixes sound and broken files of several kinds in one folder and expects one line for each broken
// file, with the scene first, then templates, levels, animations and pictures.
TEST(DesignerData, TheCheckReportsEveryBadFileOnItsOwnLineAndPassesSoundOnes) {
  DataFolder data;
  data.write("templates/gun.json", gunTemplate("fine"));
  data.write("templates/broken.json",
             R"({ "objects": [ { "id": "b", "components": [ { "type": "Holder", "sped": 1 } ] } ] })");
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "g", "template": "templates/gun.json",
      "overrides": [ { "id": "gun", "type": "Holder", "titel": "x" } ] } ] })");
  // The build's data folder links to the sources' folders; files are named as under data/.
  TempDir sources;
  // The constructor has already made levels as a real folder, and a link cannot be created over an
  // existing name. This remove works because the folder is still empty.
  std::filesystem::remove(data.dir.file("levels"));
  std::filesystem::create_directory_symlink(sources.path(), data.dir.file("levels"));
  // A sound level reached through the link: it counts as a checked file but must add no error
  // line.
  writeFile(sources.file("level_01.json"), R"({ "objects": [ { "id": "level" },
      { "template": "templates/gun.json", "parent": "level" } ] })");
  // The outer brace is missing on purpose. The text is 35 characters long with its trailing space,
  // so the parser meets the end at column 36.
  writeFile(sources.file("level_02.json"), R"({ "objects": [ { "id": "level" } ] )");
  data.write("animations/Spin.json", R"({ "states": 3 })");
  data.write("pictures/pictures.json", R"({ "pictures": [ { "name": "Dot", "border": [1, -1, 0, 0] } ] })");
  auto engine = data.engine();
  fb::DataCheck check(*engine);
  const std::vector<std::string> errors = check.run();
  // The eight are build.json, the scene, two templates, two levels, the animation and the pictures
  // list. Three of them, build.json, gun.json and level_01.json, are sound, which leaves the five
  // errors.
  EXPECT_EQ(check.filesChecked(), 8);
  // This has to stop the test on a wrong count, because the lines below index into the list.
  ASSERT_EQ(errors.size(), 5u);
  // The same order as in registerTestTypes, followed by enabled, which that function does not
  // register itself.
  const std::string fields =
      "fields: flag, count, speed, weight, title, size, offset, tint, mood, target, probe, anyComponent, part, steps, "
      "targets, waypoint, route, enabled";
  EXPECT_EQ(errors[0],
            "data/scenes/Main.json: objects[0].overrides[0].titel: unknown field of Holder; did you mean "
            "`title`? " +
                fields);
  EXPECT_EQ(errors[1],
            "data/templates/broken.json: objects[0].components[0].sped: unknown field of Holder; did you "
            "mean `speed`? " +
                fields);
  EXPECT_EQ(errors[2],
            "data/levels/level_02.json: line 1, column 36: malformed JSON: expected ',' or '}' after an object's "
            "member, got the end of the file");
  // Searching from position 0 only makes this a test for a prefix: the file must be named, while
  // the wording after it is left open.
  EXPECT_EQ(errors[3].rfind("data/animations/Spin.json: ", 0), 0u) << errors[3];
  // The border is [1, -1, 0, 0]; index 1 holds -1, the one value below the allowed 0.
  EXPECT_EQ(errors[4], "data/pictures/pictures.json: pictures[0].border[1]: expected pixels from 0 to 8192");
}

// A mistake in a template was said once for the file and again for every file naming it,
// so one typo counted as two; and the first mistake of a reload hid the rest, even in other
// files the loader could have gone on to. Now each is one line, of the file it is in, in
// the check and in the reload alike.
TEST(DesignerData, EachMistakeIsOneLineOfItsOwnFileAndNoneHidesAnother) {
  DataFolder data;
  // This one typo is reached through two objects of the scene and one of a level, yet it may
  // appear only once in the expected list.
  data.write(
      "templates/gun.json",
      R"({ "objects": [ { "id": "gun", "name": "Gun", "components": [ { "type": "Holder", "titel": "x" } ] } ] })");
  data.write("templates/fine.json", gunTemplate("fine"));
  // Objects a and b lead to the broken template, c names a template with swapped letters, and d
  // names a broken controller. Only c and d have mistakes of the scene's own.
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "a", "template": "templates/gun.json" },
      { "id": "b", "template": "templates/gun.json" },
      { "id": "c", "components": [ { "type": "Holder", "part": { "template": "templates/fien.json" } } ] },
      { "id": "d", "components": [ { "type": "Animator", "controller": "animations/Spin.json" } ] } ] })");
  data.write("animations/Spin.json", R"({ "states": 3 })");
  // The comma before the bracket makes the parser expect another value; the bracket it finds
  // instead stands at column 35.
  data.write("levels/level_01.json", R"({ "objects": [ { "id": "level" }, ] })");
  // Object 1 uses the broken template and must add no line here. Objects 2 and 3 use the sound
  // one, and each has a mistake in its own overrides.
  data.write("levels/level_02.json", R"({ "objects": [ { "id": "level" },
      { "template": "templates/gun.json", "parent": "level" },
      { "template": "templates/fine.json", "parent": "level", "overrides": [ { "id": "gun", "type": "Holder", "speeed": 2 } ] },
      { "template": "templates/fine.json", "parent": "level", "overrides": [ { "id": "gnu", "type": "Holder" } ] } ] })");
  const std::string fields =
      "fields: flag, count, speed, weight, title, size, offset, tint, mood, target, probe, "
      "anyComponent, part, steps, targets, waypoint, route, enabled";
  // One list serves both the check and the reload, so the order is fixed too. The template's line
  // comes before those of the scene that led to it.
  const std::vector<std::string> expected = {
      "data/templates/gun.json: objects[0].components[0].titel: unknown field of Holder; did you mean `title`? " +
          fields,
      "data/scenes/Main.json: objects[2].components[0].part.template: data/templates/fien.json: cannot open the file; "
      "did you mean `templates/fine.json`?",
      // The controller's own mistake, said at the place naming it and not again for its file.
      "data/scenes/Main.json: objects[3].components[0].controller: data/animations/Spin.json: states: expected an "
      "array",
      "data/levels/level_01.json: line 1, column 35: malformed JSON: expected a value, got ']' (a comma before it?)",
      "data/levels/level_02.json: objects[2].overrides[0].speeed: unknown field of Holder; did you mean `speed`? " +
          fields,
      "data/levels/level_02.json: objects[3].overrides[0].id: no object \"gnu\" in data/templates/fine.json; did you "
      "mean `gun`?",
  };
  {
    // This engine lives only in this block, so the reload below starts from one that has not
    // loaded any of these files.
    auto engine = data.engine();
    fb::DataCheck check(*engine);
    EXPECT_EQ(check.run(), expected);
  }

  // The reload of a running scene finds the same, every file built aside however early
  // another failed.
  const std::string broken = testsupport::readFile(data.dir.file("scenes/Main.json"));
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "a", "name": "A" } ] })");
  auto engine = data.engine();
  ASSERT_TRUE(engine->loadBuildList() && engine->startWithScene("Main")) << engine->fatalError();
  data.write("scenes/Main.json", broken);
  std::vector<std::string> errors;
  // The scene names neither level, so both are passed in to have their mistakes found as well.
  EXPECT_FALSE(engine->reloadFromDisk({"levels/level_01.json", "levels/level_02.json"}, errors));
  EXPECT_EQ(errors, expected);
  engine->frame(coretest::kFrame);
  // Only the sound scene has an object named "A", so finding it shows that the broken file did not
  // replace the running one.
  EXPECT_NE(engine->scene().find("A"), nullptr) << "the running scene stays";
  EXPECT_TRUE(engine->takeDataErrors().empty()) << "a reload's lines are its own";
}

// Going on past a mistake must not make more of it: the objects beside a template that
// failed, its children and the references into it add no line, and nothing of the file
// stays in the scene. The lines come in the order of the file's objects.
TEST(DesignerData, AFileWithManyMistakesNamesEachAndNothingThatFollowsFromThem) {
  DataFolder data;
  // The slide has two mistakes, a misspelt key and a missing template, and both are reported. The
  // child's parent and the reference slide/box depend on that failed template and stay silent. The
  // wrong count beside that reference is a separate mistake and still gets its line.
  data.write("scenes/Main.json", R"({ "objects": [
      { "id": "slide", "template": "templates/nowhere.json", "positon": [0, 0, 1] },
      { "id": "child", "parent": "slide" },
      { "id": "w", "components": [ { "type": "Holder", "target": { "ref": "slide/box" }, "count": "many" } ] },
      { "id": "x", "components": [ { "type": "Holdr" } ] } ] })");
  auto engine = data.engine();
  fb::DataCheck check(*engine);
  EXPECT_EQ(check.run(), (std::vector<std::string>{
                             "data/scenes/Main.json: objects[0].positon: unknown key; did you mean `position`?",
                             "data/scenes/Main.json: objects[0].template: data/templates/nowhere.json: cannot open "
                             "the file",
                             "data/scenes/Main.json: objects[2].components[0].count: expected a whole number",
                             "data/scenes/Main.json: objects[3].components[0].type: unknown component type "
                             "\"Holdr\"; did you mean `Holder`?",
                         }));
  // The child has no mistake of its own and is absent all the same, because the file is refused as
  // a whole.
  EXPECT_EQ(engine->scene().find("child"), nullptr);
  EXPECT_EQ(engine->scene().find("w"), nullptr);
}

// The check loads every file the way a run does, so whatever a run refuses the check
// refuses with the very same line: the build list, a scene's animation controller, a level's
// buttons (which a level once took silently and reported only when clicked).
TEST(DesignerData, TheCheckRefusesWhatTheRunRefusesWithTheSameLine) {
  // These three are openings of JSON text, not whole documents. Each case adds its own ending and
  // has to close every bracket left open here.
  const std::string sceneWith = R"({ "objects": [ { "id": "a", "name": "A", "components": [ )";
  const std::string animator = R"({ "type": "Animator", "controller": ")";
  const std::string levelWith = R"({ "objects": [ { "id": "level", "components": [ { "type": "Probe" } ] },
      { "id": "b", "parent": "level", "components": [ { "type": "Button", "onClick": [ )";
  struct Case {
    const char* name;
    const char* file;  // the file the case changes
    std::string text;
    // The one line expected, word for word, from both the check and the run.
    std::string line;
  };
  const Case cases[] = {
      {"an empty build list", "build.json", "[]", "data/build.json: expected at least one scene"},
      {"an empty scene name", "build.json", R"([""])", "data/build.json: [0]: expected a scene name"},
      {"a path for a name", "build.json", R"(["../Main"])", "data/build.json: [0]: expected a scene name"},
      {"an unknown scene", "build.json", R"(["Main", "Nowhere"])",
       "data/build.json: [1]: expected a scene with its file in data/scenes (data/scenes/Nowhere.json: cannot open "
       "the file)"},
      {"a scene twice", "build.json", R"(["Main", "Main"])",
       "data/build.json: [1]: scene \"Main\" is listed already at [0]"},
      {"a missing controller", "scenes/Main.json", sceneWith + animator + R"(animations/Missing.json" } ] } ] })",
       "data/scenes/Main.json: objects[0].components[0].controller: data/animations/Missing.json: cannot open the "
       "file"},
      {"a level for a controller", "scenes/Main.json", sceneWith + animator + R"(levels/level_01.json" } ] } ] })",
       "data/scenes/Main.json: objects[0].components[0].controller: data/levels/level_01.json: objects: unknown key "
       "(expected parameters, states, transitions, defaultState)"},
      {"a controller outside", "scenes/Main.json", sceneWith + animator + R"(../outside.json" } ] } ] })",
       "data/scenes/Main.json: objects[0].components[0].controller: data/../outside.json: expected a path inside "
       "the data folder"},
      {"a level button's unknown method", "levels/level_01.json",
       levelWith + R"({ "target": { "ref": "level", "component": "Probe" }, "method": "Mrak" } ] } ] } ] })",
       "data/levels/level_01.json: objects[1].components[0].onClick[0]: expected a registered method of Probe, got "
       "\"Mrak\""},
      {"a level button's wrong argument", "levels/level_01.json",
       levelWith + R"({ "target": { "ref": "level", "component": "Probe" }, "method": "Mark", "argument": 3 } )" +
           "] } ] } ] }",
       "data/levels/level_01.json: objects[1].components[0].onClick[0]: Mark of Probe takes no argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, with a sound build list, scene and level. The case then
    // overwrites one of the three, so its mistake is the only one present.
    DataFolder data;
    data.write("scenes/Main.json", R"({ "objects": [ { "id": "a", "name": "A" } ] })");
    data.write("levels/level_01.json", R"({ "objects": [ { "id": "level" } ] })");
    data.write(c.file, c.text);
    {
      // The check gets an engine of its own, so the run below cannot profit from anything loaded
      // here.
      auto engine = data.engine();
      fb::DataCheck check(*engine);
      const std::vector<std::string> errors = check.run();
      EXPECT_EQ(errors, std::vector<std::string>{c.line});
    }
    auto engine = data.engine();
    std::string error;
    // The scene does not name the level, so starting it would not reach the mistake. The level is
    // loaded directly instead, which also shows that a button's faulty call is refused on loading,
    // before any click.
    if (std::string(c.file) == "levels/level_01.json") {
      EXPECT_FALSE(engine->loadPrefab("levels/level_01.json", error));
    } else {
      // The order matters: the first entry is read only once the build list has loaded. For the
      // case "[]" the left side fails and the empty list is not indexed.
      EXPECT_FALSE(engine->loadBuildList() && engine->startWithScene(engine->buildList()[0]));
      error = engine->fatalError();
    }
    EXPECT_EQ(error, c.line) << "the run";
  }
}

// A chain of templates thousands deep overflowed the check's stack as it did a run's: each
// file of it is now one line, and the files at its far end that nest little pass.
TEST(DesignerData, TheCheckStopsTemplatesNestedTooDeep) {
  DataFolder data;
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "a" } ] })");
  // Far beyond the limit of 64, so nearly the whole chain is too deep while its last files are
  // not.
  const int files = 4000;
  for (int i = 0; i < files; ++i) {
    // Each file places the next one under its root: t0.json names t1.json, and so on up to
    // t3999.json, which names none. The piece starts by closing the root object, and the shared
    // ending closes whichever object came last.
    const std::string next = i + 1 == files ? ""
                                            : R"( }, { "id": "next", "parent": "root", "template": "templates/t)" +
                                                  std::to_string(i + 1) + R"(.json")";
    data.write("templates/t" + std::to_string(i) + ".json", R"({ "objects": [ { "id": "root")" + next + " } ] }");
  }
  auto engine = data.engine();
  fb::DataCheck check(*engine);
  const std::vector<std::string> errors = check.run();
  // With no errors at all the loop below would check nothing and pass.
  ASSERT_FALSE(errors.empty());
  // Fewer lines than files means that some files passed: those near the end, such as t3999.json,
  // which nests nothing.
  EXPECT_LT(errors.size(), static_cast<size_t>(files));
  for (const std::string& line : errors) {
    ASSERT_EQ(line.find('\n'), std::string::npos);
    // Only the first 200 characters are printed on failure, to keep the output readable if a line
    // is very long.
    ASSERT_NE(line.find("templates nest more than 64 files deep"), std::string::npos) << line.substr(0, 200);
  }
}

// Links that loop (a file to itself through another, a folder to its parent) end the
// walk neither in an exception nor in an endless descent: each looping file is one line.
TEST(DesignerData, TheCheckWalksThroughLoopsOfLinks) {
  DataFolder data;
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "a" } ] })");
  data.write("templates/gun.json", gunTemplate("fine"));
  // The target is relative to the link's own folder and need not exist yet, so the two links can
  // be made one after the other, each pointing at the other.
  std::filesystem::create_symlink("loop_b.json", data.dir.file("templates/loop_a.json"));
  std::filesystem::create_symlink("loop_a.json", data.dir.file("templates/loop_b.json"));
  // This link leads from templates back to the data folder, so following it would give
  // templates/up/templates/up without end. No line is expected for it, since it hides no file that
  // fails to open.
  std::filesystem::create_directory_symlink("..", data.dir.file("templates/up"));
  auto engine = data.engine();
  fb::DataCheck check(*engine);
  std::vector<std::string> errors;
  ASSERT_NO_THROW(errors = check.run());
  // The end of each line is the system's own wording for a loop of links, so the expected text
  // depends on the platform.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "data/templates/loop_a.json: cannot open the file: Too many levels of symbolic links",
                        "data/templates/loop_b.json: cannot open the file: Too many levels of symbolic links"}));
}

TEST(DesignerData, TheCheckNamesAMissingTextKeyWithItsFileAndPlaceInEveryLanguage) {
  DataFolder data;
  // The folder is not among those the constructor makes.
  std::filesystem::create_directories(data.dir.file("strings"));
  // Two languages are listed, so a key that neither has must be reported twice, once for each
  // strings file.
  data.write("strings/languages.json", R"({ "languages": [ { "code": "en", "id": 1 }, { "code": "de", "id": 5 } ] })");
  data.write("strings/en.json", R"({ "language": "en", "name": "English", "strings": { "a.play": "PLAY" } })");
  data.write("strings/de.json", R"({ "language": "de", "name": "Deutsch", "strings": { "a.play": "SPIELEN" } })");
  // The first key exists in both languages and must pass. The second is misspelt, and its index 1
  // among the components is the place the lines name.
  data.write("scenes/Main.json", R"({ "objects": [ { "id": "label", "components": [
      { "type": "Text", "key": "a.play" }, { "type": "Text", "key": "a.pley" } ] } ] })");
  auto engine = data.engine();
  fb::DataCheck check(*engine);
  const std::vector<std::string> errors = check.run();
  const std::vector<std::string> expected = {
      "data/scenes/Main.json: objects[0].components[1].key: no text \"a.pley\" in data/strings/en.json",
      "data/scenes/Main.json: objects[0].components[1].key: no text \"a.pley\" in data/strings/de.json"};
  EXPECT_EQ(errors, expected);
}

// A lava puddle as the levels had it: the lava's top and its wider rim's top both at y 0.03.
std::string puddleLevel(const std::string& rim, const std::string& rimLook = R"({ "color": [0.32, 0.25, 0.27] })") {
  // A unit cube scaled by 0.26 reaches 0.13 above its centre, so the lava at -0.1 has its top at
  // 0.03. The rim's placement and look come from the caller as raw JSON: rim is a run of members
  // without a trailing comma, rimLook a complete object.
  return R"({ "objects": [ { "id": "level", "name": "Level" },
      { "id": "puddle", "name": "Puddle", "parent": "level", "position": [1, 0, 40] },
      { "id": "lava", "name": "Lava", "parent": "puddle", "position": [0, -0.1, 0], "scale": [1.6, 0.26, 2.4],
        "components": [ { "type": "MeshRenderer", "mesh": "Cube", "material": { "color": [1, 0.4, 0.1], "texture": "Lava" } } ] },
      { "id": "rim", "name": "Rim", "parent": "puddle", )" +
         rim + R"(,
        "components": [ { "type": "MeshRenderer", "mesh": "Cube", "material": )" +
         rimLook + R"( } ] } ] })";
}

TEST(DesignerData, TheCheckFindsOverlappingCoplanarPiecesOfDifferentLooksInALevel) {
  // The overlap is the lava's whole top, because the rim is wider on every side. Around the puddle
  // at x 1, z 40, a width of 1.6 gives x 0.2 to 1.8 and a depth of 2.4 gives z 38.8 to 41.2.
  const std::string flicker =
      "data/levels/level_01.json: Puddle/Lava and Puddle/Rim: their top faces lie in one plane (y 0.03) and overlap "
      "over x 0.2 to 1.8, z 38.8 to 41.2 with different materials; keep coplanar pieces 0.005 or more apart";
  struct Case {
    const char* what;
    std::string level;
    std::vector<std::string> errors;
  };
  // The rim is 0.1 high, so its top is its y plus 0.05: -0.02 gives 0.03, level with the lava;
  // -0.024 gives 0.026, only 0.004 below and still reported; -0.035 gives 0.015, far enough away.
  // The rim that only touches is centred at z 42.4 and starts at 41.2, just where the lava ends,
  // so the shared area is empty.
  const Case cases[] = {
      {"the rim's top in the lava's plane",
       puddleLevel(R"("position": [0, -0.02, 0], "scale": [1.84, 0.1, 2.64])"),
       {flicker}},
      {"a hidden rim flickers once shown",
       puddleLevel(R"("active": false, "position": [0, -0.02, 0], "scale": [1.84, 0.1, 2.64])"),
       {flicker}},
      {"less than 5 mm apart is still one plane",
       puddleLevel(R"("position": [0, -0.024, 0], "scale": [1.84, 0.1, 2.64])"),
       {"data/levels/level_01.json: Puddle/Rim and Puddle/Lava: their top faces lie in one plane (y 0.026 and 0.03) "
        "and overlap over x 0.2 to 1.8, z 38.8 to 41.2 with different materials; keep coplanar pieces 0.005 or more "
        "apart"}},
      {"the rim 15 mm below the lava", puddleLevel(R"("position": [0, -0.035, 0], "scale": [1.84, 0.1, 2.64])"), {}},
      {"one look in one plane",
       puddleLevel(R"("position": [0, -0.02, 0], "scale": [1.84, 0.1, 2.64])",
                   R"({ "color": [1, 0.4, 0.1], "texture": "Lava" })"),
       {}},
      {"pieces that only touch at an edge",
       puddleLevel(R"("position": [0, -0.02, 2.4], "scale": [1.6, 0.1, 2.4])"),
       {}},
      {"a turned piece",
       puddleLevel(R"("position": [0, -0.02, 0], "rotation": [0, 30, 0], "scale": [1.84, 0.1, 2.64])"),
       {}},
      {"bottoms resting on the track", puddleLevel(R"("position": [0, 0.03, 0], "scale": [1.84, 0.1, 2.64])"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder data;
    // An empty scene adds no lines, so whatever the check returns comes from the level.
    data.write("scenes/Main.json", R"({ "objects": [] })");
    data.write("levels/level_01.json", c.level);
    auto engine = data.engine();
    fb::DataCheck check(*engine);
    EXPECT_EQ(check.run(), c.errors);
  }
}

}  // namespace
