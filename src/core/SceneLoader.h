#pragma once
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class SceneObject;
class CanvasGroup;
class Text;
class Image;
}  // namespace fb

// The loading scene's one job: load the next scene of the build list in the background
// behind a bar and a percentage, and switch to it once it is ready.
class SceneLoader : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<SceneLoader>& type);
  fb::Ref<fb::SceneObject> loadingScreen;  // the loading screen
  fb::Ref<fb::CanvasGroup> canvasGroup;    // the loading screen's group, faded out (opacity 0..1) at the end
  fb::Ref<fb::Text> loadingProgressText;   // shows the load as a percentage
  fb::Ref<fb::Image> loadingSlider;        // the load's bar, as its fill amount (0..1)

  void onCreate() override;
  void onShow() override;

  // The label for a share of the load (1 is ready): the share in percent, rounded to the
  // nearest whole number with exact halves going to the even neighbour, then "%". Written
  // into out so that a label refreshed every frame keeps its buffer.
  static void PercentText(float ratio, std::string& out);
  // The loading figure in the chosen language's form.
  void ShowPercent(float ratio);

 private:
  fb::Routine StartLoad();
  fb::Routine FadeLoadingScreen(float targetValue, float duration);
  void StartWhenLive();
  // The scene after the loader's own must be in the build list, or the load would never
  // come: said when the loading scene is loaded (and by the data check), not a frame later.
  std::string NextSceneProblem(std::string& place) const;

  bool startPending = false;  // the load waits to start until the loader can run routines (when first shown)
  long long shownPercent_ = -1;
};
