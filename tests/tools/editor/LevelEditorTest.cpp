// The level editor's model driven as its window drives it, on a small level in the shipped
// layout: each edit changes the lines it should and undoes to the same bytes, a drag is one
// undo step, values out of a piece's range are refused with a line a designer reads, the
// rules run live on what the loader builds, and saving never loses the file on disk.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/editor/EngineEditorLoader.h"
#include "platform/object/ComponentType.h"
#include "platform/object/TypeRegistry.h"
#include "support/EngineHarness.h"
#include "support/ScratchDisk.h"
#include "support/ShippedLevels.h"
#include "tools/LevelPieces.h"
#include "tools/LevelRules.h"
#include "tools/editor/LevelEditor.h"

namespace {

using Json = LevelDocument::Json;

const std::string kHead = "{ \"objects\": [\n";
const std::string kLevel = "  {\"id\": \"level\", \"name\": \"Level\"},\n";
const std::string kGround =
    "  {\"id\": \"ground\", \"name\": \"Ground\", \"parent\": \"level\", \"tag\": \"Ground\", \"position\": [0, "
    "-0.5, 53.5], \"scale\": [6, 1, 117], \"components\": [{\"type\": \"BoxCollider\"}]},\n";
const std::string kFinish =
    "  {\"template\": \"templates/finish_line.json\", \"parent\": \"level\", \"position\": [0, 0, 95]}";

std::string instance(const std::string& templ, const std::string& position, const std::string& more = "") {
  return "  {\"template\": \"templates/" + templ + ".json\", \"parent\": \"level\", \"position\": [" + position + "]" +
         more + "}";
}

// A level of 100 in the shipped layout: the root, the ground, the finish line, then `lines`.
std::string level(const std::vector<std::string>& lines) {
  std::string text = kHead + kLevel + kGround + kFinish;
  for (const std::string& l : lines) text += ",\n" + l;
  return text + "\n] }\n";
}

const std::string kBox = instance("box_slider", "0, 0, 20");
const std::string kSweeper =
    instance("rot_y", "0, 0, 50", ", \"overrides\": [{\"id\": \"hub\", \"type\": \"Rot_02\", \"speed_rotate\": 1.2}]");
constexpr size_t kBoxLine = 3, kSweeperLine = 4;

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class LevelEditorTest : public ::testing::Test {
 protected:
  LevelEditorTest() {
    char pattern[] = "/tmp/frostbeam-editor-XXXXXX";
    folder_ = mkdtemp(pattern);
    path_ = folder_ + "/level_new.json";
  }
  ~LevelEditorTest() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The fixture level written to disk and opened, as `frostbeam --edit` opens a file.
  // False, with the loader's line as a failure, when it does not open.
  bool open(const std::string& text) {
    writeFile(path_, text);
    std::string error;
    const bool opened = editor.open(path_, error);
    EXPECT_TRUE(opened) << error;
    return opened;
  }
  std::vector<std::string> problemLines() {
    std::vector<std::string> out;
    for (const LevelEditor::Problem& p : editor.problems()) out.push_back(p.line);
    return out;
  }
  // Files in the folder besides the level: a save must leave no temporary file behind.
  std::vector<std::string> folderFiles() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) out.push_back(e.path().filename().string());
    return out;
  }

  testsupport::EngineHarness h;
  EngineEditorLoader loader{*h.engine};
  LevelEditor editor{loader};
  std::string folder_, path_;
};

TEST_F(LevelEditorTest, EachEditChangesItsLinesAndUndoesToTheSameBytes) {
  struct Case {
    const char* what;
    std::function<bool(LevelEditor&)> edit;
    std::vector<std::string> after;  // the lines after the finish line
  };
  const std::string boxAt24 = instance("box_slider", "0, 0, 24.5");
  const Case cases[] = {
      {"place a coin",
       [](LevelEditor& e) {
         return e.place("templates/coin.json", {0, 0.9f, 30}) == size_t{5};
       },
       {kBox, kSweeper, instance("coin", "0, 0.9, 30")}},
      {"move the box",
       [](LevelEditor& e) {
         return e.moveTo(kBoxLine, {0, 0, 24.5f});
       },
       {boxAt24, kSweeper}},
      {"turn the sweeper",
       [](LevelEditor& e) { return e.rotateBy(kSweeperLine, 90); },
       {kBox, kSweeper.substr(0, kSweeper.size() - 1) + ", \"rotation\": [0, 90, 0]}"}},
      {"turn the sweeper a whole turn back to none",
       [](LevelEditor& e) { return e.rotateBy(kSweeperLine, 180) && e.rotateBy(kSweeperLine, 180); },
       {kBox, kSweeper}},
      {"duplicate the box", [](LevelEditor& e) { return e.duplicate(kBoxLine) == size_t{4}; }, {kBox, kBox, kSweeper}},
      {"delete the box", [](LevelEditor& e) { return e.remove(kBoxLine); }, {kSweeper}},
      {"set the box's speed",
       [](LevelEditor& e) { return e.setField(kBoxLine, "box", "Box_Target", "speed", 2).empty(); },
       {instance("box_slider", "0, 0, 20",
                 ", \"overrides\": [{\"id\": \"box\", \"type\": \"Box_Target\", \"speed\": 2}]"),
        kSweeper}},
      {"change an override",
       [](LevelEditor& e) { return e.setField(kSweeperLine, "hub", "Rot_02", "speed_rotate", 1.05).empty(); },
       {kBox, instance("rot_y", "0, 0, 50",
                       ", \"overrides\": [{\"id\": \"hub\", \"type\": \"Rot_02\", \"speed_rotate\": 1.05}]")}},
      {"set an override back to the template's own value",
       [](LevelEditor& e) { return e.setField(kSweeperLine, "hub", "Rot_02", "speed_rotate", 1.1).empty(); },
       {kBox, instance("rot_y", "0, 0, 50")}},
  };
  const std::string before = level({kBox, kSweeper});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(open(before));
    ASSERT_TRUE(c.edit(editor));
    const std::string after = level(c.after);
    EXPECT_EQ(editor.document().text(), after);
    // An edit that comes back to the level as opened (a whole turn) leaves nothing to save.
    EXPECT_EQ(editor.dirty(), after != before);
    while (editor.undo()) {
    }
    EXPECT_EQ(editor.document().text(), before);
    EXPECT_FALSE(editor.dirty());
    while (editor.redo()) {
    }
    EXPECT_EQ(editor.document().text(), after);
  }
}

TEST_F(LevelEditorTest, ADragIsOneUndoStepAndANewEditDropsTheRedo) {
  ASSERT_TRUE(open(level({kBox, kSweeper})));
  const std::string start = editor.document().text();
  for (int i = 1; i <= 30; ++i) ASSERT_TRUE(editor.moveTo(kBoxLine, {0, 0, 20 + i * 0.5f}));
  EXPECT_EQ(editor.document().text(), level({instance("box_slider", "0, 0, 35"), kSweeper}));
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.document().text(), start);
  EXPECT_FALSE(editor.history().canUndo());

  // Let go and picked up again: two steps. Another instance's drag is a step of its own.
  ASSERT_TRUE(editor.redo());
  editor.endDrag();
  ASSERT_TRUE(editor.moveTo(kBoxLine, {0, 0, 40}));
  ASSERT_TRUE(editor.moveTo(kSweeperLine, {0, 0, 60}));
  ASSERT_TRUE(editor.moveTo(kSweeperLine, {0, 0, 61}));
  ASSERT_TRUE(editor.undo());
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.document().text(), level({instance("box_slider", "0, 0, 35"), kSweeper}));
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.document().text(), start);

  // An edit after an undo: what could have been redone is gone.
  ASSERT_TRUE(editor.redo());
  ASSERT_TRUE(editor.remove(kSweeperLine));
  EXPECT_FALSE(editor.history().canRedo());
  EXPECT_FALSE(editor.redo());
  EXPECT_EQ(editor.document().text(), level({instance("box_slider", "0, 0, 35")}));
}

// A drag that comes back to where it started changes nothing: no step to undo, and a saved
// level stays saved, whether it came back in one move or after a turn of both kinds.
TEST_F(LevelEditorTest, ADragBackToWhereItStartedLeavesTheLevelAsSaved) {
  const std::string start = level({kBox, kSweeper});
  ASSERT_TRUE(open(start));
  ASSERT_TRUE(editor.moveTo(kSweeperLine, {0, 0, 61}));
  editor.endDrag();
  ASSERT_EQ(editor.save(), "");
  const std::string saved = editor.document().text();
  const fb::Vec3 at = LevelDocument::position(editor.document().line(kBoxLine).json);
  struct Case {
    const char* what;
    std::vector<fb::Vec3> path;  // every place the drag passes, the last where it is let go
  };
  const Case cases[] = {
      {"away and back", {at + fb::Vec3(1, 0, 2), at + fb::Vec3(1.5f, 0, 4), at}},
      {"back, then away again and back", {at + fb::Vec3(0, 0, 3), at, at + fb::Vec3(-1, 0, 0), at}},
      {"not moved at all", {at}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fb::Vec3& p : c.path) ASSERT_TRUE(editor.moveTo(kBoxLine, p));
    editor.endDrag();
    EXPECT_FALSE(editor.dirty());
    EXPECT_EQ(editor.document().text(), saved);
    // The undo left is the sweeper's move before the save, not an empty drag.
    ASSERT_NE(editor.history().nextUndo(), nullptr);
    EXPECT_EQ(editor.history().nextUndo()->index(), kSweeperLine);
  }
  // A turn all the way round is back where it started too.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(editor.rotateBy(kBoxLine, 90));
  editor.endDrag();
  EXPECT_FALSE(editor.dirty());
  // A drag that ends elsewhere is one step, undone to the saved level.
  ASSERT_TRUE(editor.moveTo(kBoxLine, at + fb::Vec3(0, 0, 3)));
  ASSERT_TRUE(editor.moveTo(kBoxLine, at));
  ASSERT_TRUE(editor.moveTo(kBoxLine, at + fb::Vec3(0, 0, 5)));
  editor.endDrag();
  EXPECT_TRUE(editor.dirty());
  ASSERT_TRUE(editor.undo());
  EXPECT_FALSE(editor.dirty());
  EXPECT_EQ(editor.document().text(), saved);
}

TEST_F(LevelEditorTest, EditsRefuseWhatWouldBreakTheFile) {
  ASSERT_TRUE(open(level({kBox, kSweeper})));
  const std::string start = editor.document().text();
  EXPECT_FALSE(editor.remove(0));  // the level's root: everything names it as parent
  EXPECT_FALSE(editor.moveTo(99, {0, 0, 1}));
  EXPECT_FALSE(editor.rotateBy(99, 90));
  EXPECT_FALSE(editor.duplicate(99));
  EXPECT_FALSE(editor.remove(99));
  EXPECT_FALSE(editor.select(99));
  std::string error;
  EXPECT_FALSE(editor.place("templates/no_such_piece.json", {0, 0, 30}, &error));
  EXPECT_NE(error.find("no_such_piece.json"), std::string::npos) << error;
  EXPECT_EQ(editor.document().text(), start);
  EXPECT_FALSE(editor.dirty());
  EXPECT_FALSE(editor.history().canUndo());
}

TEST_F(LevelEditorTest, TheSelectionFollowsItsInstance) {
  ASSERT_TRUE(open(level({kBox, kSweeper})));
  ASSERT_TRUE(editor.select(kSweeperLine));
  ASSERT_TRUE(editor.remove(kBoxLine));
  EXPECT_EQ(editor.selected(), kSweeperLine - 1);
  ASSERT_TRUE(editor.remove(kSweeperLine - 1));
  EXPECT_EQ(editor.selected(), std::nullopt);
  const std::optional<size_t> coin = editor.place("templates/coin.json", {0, 0.9f, 30});
  EXPECT_EQ(editor.selected(), coin);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.selected(), std::nullopt);  // it went with the undone place
}

TEST_F(LevelEditorTest, ValuesOutOfAPiecesRangeOrUnknownAreRefusedWithALineADesignerReads) {
  ASSERT_TRUE(open(level({kBox, kSweeper})));
  const fb::ComponentType* rot = h.engine->types().find("Rot_02");
  ASSERT_TRUE(rot && rot->piece && !rot->piece->ranges.empty());
  const fb::PieceRange& turn = rot->piece->ranges.front();
  struct Case {
    size_t line;
    std::string object, type, field;
    Json value;
    std::string refusal;  // its beginning
  };
  const Case cases[] = {
      {kSweeperLine, "hub", "Rot_02", "speed_rotate", turn.max + 0.3, "turns at 1.5 degrees a frame, outside 1 to 1.2"},
      {kSweeperLine, "hub", "Rot_02", "speed_rotate", turn.min - 0.5, "turns at 0.5 degrees a frame, outside 1 to 1.2"},
      {kSweeperLine, "hub", "Rot_02", "speed_rotate", "fast", "speed_rotate takes a number"},
      {kSweeperLine, "hub", "Rot_02", "speeed_rotate", 1.1,
       "unknown field `speeed_rotate` of Rot_02; did you mean `speed_rotate`? fields: "},
      {kSweeperLine, "hbu", "Rot_02", "speed_rotate", 1.1, "no object `hbu` in templates/rot_y.json"},
      {kSweeperLine, "hub", "Rot_03", "speed_rotate", 1.1,
       "no Rot_03 on `hub` of templates/rot_y.json; did you mean `Rot_02`?"},
      {kSweeperLine, "hub", "Rot_02", "rotate", 1, "rotate takes true or false"},
      // A number bounded by its type's registration rather than a piece's range.
      {kBoxLine, "embers", "ParticleBurst", "lifetime", 90, "lifetime 90, outside 0 to 60"},
      {kBoxLine, "embers", "ParticleBurst", "count", 2.5, "count takes a whole number"},
      {kBoxLine, "box", "Box_Target", "right", 1, "right is not a number, flag or name"},
      {1, "x", "BoxCollider", "size", 1, "only an instance of a template takes overrides"},
  };
  const std::string start = editor.document().text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + " " + c.value.dump());
    const std::string refusal = editor.setField(c.line, c.object, c.type, c.field, c.value);
    EXPECT_EQ(refusal.substr(0, c.refusal.size()), c.refusal) << refusal;
  }
  EXPECT_EQ(editor.document().text(), start);
  EXPECT_FALSE(editor.history().canUndo());
  // The ends of the range are in it.
  EXPECT_EQ(editor.setField(kSweeperLine, "hub", "Rot_02", "speed_rotate", turn.min), "");
  EXPECT_EQ(editor.setField(kSweeperLine, "hub", "Rot_02", "speed_rotate", turn.max), "");
}

TEST_F(LevelEditorTest, TheInspectorShowsAPiecesFieldsWithTheirRangesAndOverrides) {
  ASSERT_TRUE(open(level({kBox, kSweeper})));
  const std::vector<LevelEditor::Field> fields = editor.fields(kSweeperLine);
  const LevelEditor::Field* turn = nullptr;
  for (const LevelEditor::Field& f : fields)
    if (f.field == "speed_rotate") turn = &f;
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(turn->objectId, "hub");
  EXPECT_EQ(turn->componentType, "Rot_02");
  EXPECT_TRUE(turn->overridden);
  EXPECT_EQ(turn->value, Json(1.2));
  EXPECT_TRUE(turn->bounded);
  EXPECT_FLOAT_EQ(static_cast<float>(turn->min), 1.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(turn->max), 1.2f);
  EXPECT_EQ(turn->reads, "turns at");
  EXPECT_EQ(turn->unit, "degrees a frame");

  // Without an override, the template's own value.
  bool sawSpeed = false;
  for (const LevelEditor::Field& f : editor.fields(kBoxLine))
    if (f.field == "speed") {
      sawSpeed = true;
      EXPECT_FALSE(f.overridden);
      EXPECT_EQ(f.value, Json(2.5));
    }
  EXPECT_TRUE(sawSpeed);
  EXPECT_EQ(editor.kindOf(kBoxLine), "sliding box");
  EXPECT_EQ(editor.kindOf(1), "");  // the ground is no piece
  EXPECT_TRUE(editor.fields(1).empty());
}

TEST_F(LevelEditorTest, ThePaletteIsEveryTemplateThatIsAPiece) {
  const std::vector<LevelEditor::PaletteEntry>& palette = editor.palette();
  ASSERT_FALSE(palette.empty());
  std::vector<std::string> paths;
  for (const LevelEditor::PaletteEntry& e : palette) {
    SCOPED_TRACE(e.templatePath);
    paths.push_back(e.templatePath);
    std::string error;
    const fb::Prefab p = loader.loadTemplate(e.templatePath, error);
    ASSERT_TRUE(p) << error;
    LevelPiece piece;
    ASSERT_TRUE(LevelPieces::ReadOne(*p.root, piece));
    EXPECT_FALSE(piece.info->part);
    EXPECT_EQ(e.kind, piece.info->kind);
    EXPECT_EQ(e.describerType, piece.describer->type()->name);
    EXPECT_EQ(loader.templateObject(e.templatePath, e.describerId), &piece.describer->object());
  }
  // What a level is built of, and nothing that is no piece.
  for (const char* expected : {"templates/box_slider.json", "templates/rot_y.json", "templates/coin.json",
                               "templates/finish_line.json", "templates/lava_puddle.json"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), expected), paths.end()) << expected;
  for (const char* absent :
       {"templates/track/frost_finale.json", "templates/scenery/pillar.json", "templates/ragdoll.json"})
    EXPECT_EQ(std::find(paths.begin(), paths.end(), absent), paths.end()) << absent;
}

TEST_F(LevelEditorTest, AProblemNamesItsInstancesAndGoesWithTheMoveThatMendsIt) {
  // Two sliding boxes 12 apart: the second is frozen too late.
  ASSERT_TRUE(open(level({kBox, instance("box_slider", "0, 0, 32")})));
  ASSERT_EQ(editor.problems().size(), 1u) << testing::PrintToString(problemLines());
  EXPECT_EQ(editor.problems()[0].line,
            path_ +
                ": sliding box at z 32: 11 of clear track in front of it after the sliding box at z 20, less than "
                "the beam's reach of 12 (docs/levels.md)");
  EXPECT_EQ(editor.problems()[0].instances, (std::vector<size_t>{4, 3}));

  ASSERT_TRUE(editor.moveTo(4, {0, 0, 40}));
  EXPECT_EQ(problemLines(), std::vector<std::string>{});
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.problems().size(), 1u);
  // The first levels keep hazards 25 apart.
  ASSERT_TRUE(editor.redo());
  editor.setFirstLevel(true);
  ASSERT_EQ(editor.problems().size(), 1u);
  EXPECT_EQ(editor.problems()[0].instances, (std::vector<size_t>{4, 3}));
}

TEST_F(LevelEditorTest, LoadErrorsAndFlickeringFacesAreProblemsOfTheirLines) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string problem;  // its beginning
    std::vector<size_t> instances;
  };
  const std::string cube = "{\"type\": \"MeshRenderer\", \"mesh\": \"Cube\", \"material\": {\"color\": ";
  const Case cases[] = {
      {"a template's typo", {kBox, instance("box_sliderr", "0, 0, 50")}, path_ + ": objects[4].template", {4}},
      {"an override's typo",
       {instance("box_slider", "0, 0, 20",
                 ", \"overrides\": [{\"id\": \"box\", \"type\": \"Box_Target\", \"speeed\": 2}]")},
       path_ + ": objects[3]",
       {3}},
      {"two cubes of different colours in one place",
       {"  {\"name\": \"Red\", \"parent\": \"level\", \"position\": [0, 0.5, 60], \"components\": [" + cube +
            "[1, 0, 0, 1]}}]}",
        kBox,
        "  {\"name\": \"Blue\", \"parent\": \"level\", \"position\": [0, 0.5, 60], \"components\": [" + cube +
            "[0, 0, 1, 1]}}]}"},
       path_ + ": Blue and Red",
       {3, 5}},
      {"a cube under an instance and one beside it",
       {instance("box_slider", "0, 0, 60").insert(3, "\"id\": \"slider\", "),
        "  {\"name\": \"Red\", \"parent\": \"slider\", \"position\": [0, 3, 0], \"components\": [" + cube +
            "[1, 0, 0, 1]}}]}",
        "  {\"name\": \"Blue\", \"parent\": \"level\", \"position\": [0, 3, 60], \"components\": [" + cube +
            "[0, 0, 1, 1]}}]}"},
       path_ + ": Blue and BoxSlider/Red",
       {4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(open(level(c.lines)));
    ASSERT_FALSE(editor.problems().empty());
    const LevelEditor::Problem& p = editor.problems()[0];
    EXPECT_EQ(p.line.substr(0, c.problem.size()), c.problem) << p.line;
    std::vector<size_t> named = p.instances;
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, c.instances) << p.line;
  }
}

TEST_F(LevelEditorTest, EveryShippedLevelOpensWithNoProblems) {
  // What the data check passes, the editor passes too: it builds what the game loads.
  const std::vector<std::string> played = testsupport::shippedLevels().all();
  ASSERT_FALSE(played.empty());
  for (size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(played[i]);
    std::string error;
    ASSERT_TRUE(editor.open(h.engine->dataPath(played[i]), error)) << error;
    editor.setFirstLevel(i < static_cast<size_t>(LevelRules::kFirstLevels));
    EXPECT_EQ(problemLines(), std::vector<std::string>{});
    EXPECT_GT(editor.snapping().end - editor.snapping().start, 90.0f);  // the track's stretch, read from its ground
  }
}

TEST_F(LevelEditorTest, SavingWritesTheLevelAndRefusesAFileChangedOnDisk) {
  const std::string start = level({kBox, kSweeper});
  ASSERT_TRUE(open(start));
  ASSERT_TRUE(editor.moveTo(kBoxLine, {0, 0, 24.5f}));
  EXPECT_EQ(editor.save(), "");
  EXPECT_FALSE(editor.dirty());
  EXPECT_EQ(bytesOf(path_), editor.document().text());
  EXPECT_EQ(folderFiles(), std::vector<std::string>{"level_new.json"});

  // Someone else's edit (a text editor, a pull) since: asked, not overwritten.
  const std::string theirs = level({kSweeper});
  writeFile(path_, theirs);
  ASSERT_TRUE(editor.moveTo(kBoxLine, {0, 0, 26}));
  const std::string refusal = editor.save();
  EXPECT_NE(refusal.find("changed on disk"), std::string::npos) << refusal;
  // The line names what the window offers: writing over it or reading it again.
  EXPECT_NE(refusal.find("write over it"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("reload it"), std::string::npos) << refusal;
  EXPECT_TRUE(editor.changedOnDisk());
  EXPECT_EQ(bytesOf(path_), theirs);
  EXPECT_TRUE(editor.dirty());
  EXPECT_EQ(editor.save(true), "");
  EXPECT_EQ(bytesOf(path_), editor.document().text());
  EXPECT_FALSE(editor.changedOnDisk());
  // Gone from disk counts as changed too, with nothing to reload.
  std::filesystem::remove(path_);
  const std::string gone = editor.save();
  EXPECT_NE(gone.find("removed from disk"), std::string::npos) << gone;
  EXPECT_NE(gone.find("write it again"), std::string::npos) << gone;
  EXPECT_TRUE(editor.changedOnDisk());
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(LevelEditorTest, SavingKeepsTheFilesModeAndItsLink) {
  const std::string real = folder_ + "/real.json";
  writeFile(real, level({kBox}));
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  std::filesystem::create_symlink(real, path_);
  std::string error;
  ASSERT_TRUE(editor.open(path_, error)) << error;
  ASSERT_TRUE(editor.remove(kBoxLine));
  ASSERT_EQ(editor.save(), "");
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_EQ(bytesOf(real), level({}));
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(LevelEditorTest, AFailedWriteLeavesTheOldFileWholeAndSaysWhy) {
  const std::string start = level({kBox, kSweeper});
  ASSERT_TRUE(open(start));
  ASSERT_TRUE(editor.remove(kBoxLine));
  // Half the bytes go down, then the disk is full.
  editor.setWriter([](int fd, const std::string& bytes, std::string& error) {
    EXPECT_GT(::write(fd, bytes.data(), bytes.size() / 2), 0);
    error = "No space left on device";
    return false;
  });
  const std::string refusal = editor.save();
  EXPECT_EQ(refusal, "cannot save " + path_ + ": No space left on device; the file on disk is as it was");
  EXPECT_EQ(bytesOf(path_), start);
  EXPECT_EQ(folderFiles(), std::vector<std::string>{"level_new.json"});
  EXPECT_TRUE(editor.dirty());
  // Once there is room again, the same save goes through.
  editor.setWriter({});
  EXPECT_EQ(editor.save(), "");
  EXPECT_EQ(bytesOf(path_), editor.document().text());
}

TEST_F(LevelEditorTest, ASaveOnAFullDiskLeavesTheOldFileWhole) {
  testsupport::ScratchDisk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string path = disk.file("level.json");
  const std::string start = level({kBox, kSweeper});
  writeFile(path, start);
  std::string error;
  ASSERT_TRUE(editor.open(path, error)) << error;
  // Three hundred coins, and the disk filled up to a few kilobytes: the new file cannot fit.
  for (size_t i = 0; i < 300; ++i) ASSERT_TRUE(editor.place("templates/coin.json", {0, 0.9f, 10.0f + i * 0.25f}));
  ASSERT_GT(editor.document().text().size(), 16u * 1024u);
  {
    std::ofstream filler(disk.file("filler"), std::ios::binary);
    filler << std::string(60 * 1024, 'x');
  }
  const std::string refusal = editor.save();
  EXPECT_NE(refusal.find("cannot save " + path), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("No space left on device"), std::string::npos) << refusal;
  EXPECT_EQ(bytesOf(path), start);
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(disk.path())) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"filler", "level.json"}));
}

}  // namespace
