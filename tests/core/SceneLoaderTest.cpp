#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameFlowTestSupport.h"
#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "platform/builtin/DataCheck.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestFiles.h"

namespace {

using gameflow_test::GameFixture;

TEST(SceneLoaderTest, ThePercentageRoundsExactHalvesToTheEvenNeighbour) {
  struct Case {
    float ratio;
    const char* text;
  };
  // 0.125 is 12.5% and goes down to 12, while 0.015 is 1.5% and goes up to 2: an exact half takes
  // the even side. 0.876 is no half and rounds to 88 as usual.
  const Case cases[] = {
      {0.0f, "0%"},    {0.45f / 0.9f, "50%"}, {0.125f, "12%"},   {0.015f, "2%"},  {0.025f, "2%"}, {0.005f, "0%"},
      {0.625f, "62%"}, {0.995f, "100%"},      {1.0f / 3, "33%"}, {0.876f, "88%"}, {1.0f, "100%"},
  };
  // Starts filled to show that PercentText replaces the text and does not append to it.
  std::string text = "stale";
  for (const Case& c : cases) {
    SceneLoader::PercentText(c.ratio, text);
    EXPECT_EQ(text, c.text) << c.ratio;
  }
}

// Reads the loading screen after the routines of each frame, since the frame that allows
// the switch is also the loading scene's last.
class LoaderProbe : public fb::Component {
 public:
  fb::Text* text = nullptr;
  fb::Image* bar = nullptr;
  std::vector<std::string>* texts = nullptr;
  std::vector<float>* fills = nullptr;
  void onLateUpdate() override {
    texts->push_back(text->text);
    fills->push_back(bar->fillAmount);
  }
};

TEST(SceneLoaderTest, LoadsTheNextSceneBehindTheBarAndSwitchesOnceReady) {
  GameFixture f;
  fb::Scene& loading = f.e().startEmptyScene("Loading");
  fb::SceneObject& screen = loading.createObject("LoadingScreen");
  screen.setActive(false);
  auto* group = screen.addComponent<fb::CanvasGroup>();
  auto* bar = loading.createObject("Bar", &screen).addComponent<fb::Image>();
  bar->fillMethod = fb::FillMethod::Horizontal;
  // Neither empty nor full, so that the 0 read after creation must come from the loader.
  bar->fillAmount = 0.3f;
  auto* text = loading.createObject("Percent", &screen).addComponent<fb::Text>();
  fb::SceneObject& holder = loading.createObject("Loader");
  auto* loader = holder.addComponent<SceneLoader>();
  loader->loadingScreen = &screen;
  loader->canvasGroup = group;
  loader->loadingProgressText = text;
  loader->loadingSlider = bar;
  std::vector<std::string> texts;
  std::vector<float> fills;
  auto* probe = holder.addComponent<LoaderProbe>();
  probe->text = text;
  probe->bar = bar;
  probe->texts = &texts;
  probe->fills = &fills;
  fb::SceneObject* roots[] = {&screen, &holder};
  loading.bringToLife(roots);

  // The first step runs within creation.
  EXPECT_TRUE(screen.activeSelf());
  EXPECT_EQ(text->text, "0%");
  EXPECT_EQ(bar->fillAmount, 0.0f);

  f.frames(2);
  // One entry per frame: nothing loaded, then ready, with the switch at the end of that second
  // frame.
  EXPECT_EQ(texts, (std::vector<std::string>{"0%", "100%"}));
  EXPECT_EQ(fills, (std::vector<float>{0.0f, 1.0f}));
  ASSERT_EQ(f.scene().name(), "Game");
  // Game is second in the fixture's build list, so its index is 1.
  EXPECT_EQ(f.scene().buildIndex(), 1);
  EXPECT_NE(GameManager::Instance(), nullptr);
}

// Without the game scene in the build list the loader would wait for ever on a load that
// never comes; the run stops on the data error instead.
TEST(SceneLoaderTest, ABuildListWithoutTheNextSceneStopsTheRunNamingTheFile) {
  GameFixture f;
  f.e().setBuildList({"Loading"});
  f.e().startEmptyScene("Loading");
  f.e().loadSceneAsync(1);
  EXPECT_EQ(f.e().fatalError(), "data/build.json: no scene at build index 1 (the list has 1 scene)");
}

// A build list of the loading scene alone: the run and the data check both refuse the
// loading scene as it is loaded, on the same line, instead of the run stopping a frame later.
TEST(SceneLoaderTest, ALoadingSceneWithoutANextSceneIsRefusedAtLoadAndByTheCheck) {
  testsupport::EngineHarness shipped;
  testsupport::TempDir root;
  std::filesystem::create_directories(root.file("scenes"));
  testsupport::writeFile(root.file("scenes/Loading.json"),
                         testsupport::readFile(shipped.e().dataPath("scenes/Loading.json")));
  testsupport::writeFile(root.file("build.json"), R"(["Loading"])");
  shipped.engine.reset();

  const std::string line = "data/scenes/Loading.json: objects[";  // then the loader's place
  const std::string what =
      ": the loader loads the scene after its own, and data/build.json lists none after "
      "\"Loading\"";
  std::string run;
  {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.dataRoot = root.path();
    fb::Engine engine(cfg);
    registerGameComponents(engine);
    ASSERT_TRUE(engine.loadBuildList()) << engine.fatalError();
    EXPECT_FALSE(engine.startWithScene("Loading"));
    run = engine.fatalError();
  }
  EXPECT_EQ(run.rfind(line, 0), 0u) << run;
  EXPECT_EQ(run.size() - run.rfind(what), what.size()) << run;

  fb::EngineConfig cfg;
  cfg.echoLog = false;
  cfg.dataRoot = root.path();
  fb::Engine engine(cfg);
  registerGameComponents(engine);
  fb::DataCheck check(engine);
  EXPECT_EQ(check.run(), std::vector<std::string>{run});
}

}  // namespace
