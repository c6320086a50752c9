#include "core/SceneLoader.h"

#include <charconv>
#include <cmath>

#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// The background load stops here while the switch is held back: loaded and waiting.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

void SceneLoader::ShowPercent(float ratio) {
  if (!loadingProgressText) return;
  const long long percent = static_cast<long long>(std::nearbyint(ratio * 100.0f));
  // Only a new figure is written: the languages place the sign differently ("100 %", "%100").
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  loadingProgressText->setKey("loading.percent", {{"percent", std::to_string(percent)}});
}

void SceneLoader::PercentText(float ratio, std::string& out) {
  // nearbyint rounds in the default mode, to nearest with ties to even.
  const float percent = std::nearbyint(ratio * 100.0f);
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(percent));
  out.assign(digits, result.ptr);
  out += '%';
}

void SceneLoader::onCreate() {
  startPending = true;
  StartWhenLive();
}

// A routine cannot run on a component that is still being created, so the load starts when
// the loader is first shown, which is still within the loading scene's creation.
void SceneLoader::onShow() { StartWhenLive(); }

void SceneLoader::StartWhenLive() {
  if (!startPending || !isActiveAndEnabled()) return;
  startPending = false;
  startRoutine(StartLoad());
}

fb::Routine SceneLoader::StartLoad() {
  if (loadingScreen) loadingScreen->setActive(true);
  fb::AsyncSceneLoad& load = engine().loadSceneAsync(scene().buildIndex() + 1);
  load.allowSceneActivation = false;
  for (;;) {
    if (load.isDone()) {
      fb::RoutineHandle fade = startRoutine(FadeLoadingScreen(0, 1));
      co_await fade;
      if (loadingScreen) loadingScreen->setActive(false);
      co_return;
    }
    const float progress = load.progress();
    const float ratio = progress / kLoadedProgress;
    if (loadingSlider) loadingSlider->fillAmount = ratio;
    if (progress >= kLoadedProgress) {
      if (loadingSlider) loadingSlider->fillAmount = 1;
      ShowPercent(1.0f);
      load.allowSceneActivation = true;
    } else {
      ShowPercent(ratio);
    }
    co_await fb::NextFrame{};
  }
}

fb::Routine SceneLoader::FadeLoadingScreen(float targetValue, float duration) {
  const float startValue = canvasGroup ? canvasGroup->alpha : targetValue;
  float elapsed = 0;
  while (elapsed < duration) {
    const float t = fb::clamp01(elapsed / duration);
    if (canvasGroup) canvasGroup->alpha = startValue + (targetValue - startValue) * t;
    co_await fb::NextFrame{};
    elapsed += engine().time().deltaTime();
  }
  if (canvasGroup) canvasGroup->alpha = targetValue;
}

std::string SceneLoader::NextSceneProblem(std::string&) const {
  const int index = scene().buildIndex();
  const size_t listed = engine().buildList().size();
  // Outside the build list (a test scene, a template) there is no next scene to speak of.
  if (index < 0 || static_cast<size_t>(index) + 1 < listed) return {};
  return "the loader loads the scene after its own, and data/build.json lists none after \"" + scene().name() + "\"";
}

void SceneLoader::describe(fb::TypeBuilder<SceneLoader>& type) {
  type.name("SceneLoader")
      .field("loadingScreen", &SceneLoader::loadingScreen)
      .field("canvasGroup", &SceneLoader::canvasGroup)
      .field("loadingProgressText", &SceneLoader::loadingProgressText)
      .field("loadingSlider", &SceneLoader::loadingSlider)
      .loadCheck(&SceneLoader::NextSceneProblem);
}
