#pragma once
#include <string_view>
#include <vector>

#include "platform/EngineInternal.h"
#include "platform/input/ButtonLocator.h"
#include "platform/loop/EngineSystem.h"
#include "platform/math/Math.h"
#include "platform/object/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PictureCatalog.h"
#include "platform/ui/RectTransform.h"

namespace fb {

class Image;
class SceneObject;
class Text;

// One thing for the renderer to draw on the interface, in screen pixels (y up).
struct UiDrawItem {
  const Image* image = nullptr;  // exactly one of image and text is set
  const Text* text = nullptr;
  RectTransform::Rect rect;  // the widget's bounds; for a picture with preserveAspect, the picture's
  Vec2 corners[4];           // the widget's corners, counter-clockwise from the lower left (turned widgets)
  Color color{1.0f};         // final colour: tint, button look and group opacity
  float fontSize = 0;        // text only: screen pixels
  Color outlineColor{0.0f};  // text only: faded by the groups like the letters
  float outlineWidth = 0;    // text only: screen pixels
  // Sliced pictures only: the border in screen pixels (left, bottom, right, top) and the
  // same border as fractions of the picture (its texture coordinates); zero when not sliced.
  Vec4 slice{0.0f};
  Vec4 sliceUv{0.0f};
};

// The interface: lays every canvas out against the screen, turns the pointer into button
// presses and joystick drags, and owns the picture library. It is the button locator that
// scripted clicks go through, so a click in an input script presses a real button.
//
// Frame hooks: after input, the layout is brought up to date and the pointer handled, so a
// button's actions run in the frame of the release, before the game's per-frame calls.
// After the late calls the layout is brought up to date again for the renderer.
class UiSystem : public EngineSystem, public ButtonLocator {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  void afterInput(Engine& engine) override;
  void afterLateUpdate(Engine& engine) override;
  void sceneLoaded(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;

  bool shownButtonCentre(std::string_view objectName, Vec2& centre) const override;
  void forEachShownButton(const ShownButtonVisit& visit) const override;

  PictureCatalog& pictures() { return pictures_; }
  // Lays out every shown canvas now (the frame does it twice; tools and tests may need it
  // between frames).
  void layOut();
  // Lays out every canvas of a scene, shown or not: a freshly loaded scene's widgets are in
  // place before any creation call reads them.
  void layOutScene(Scene& scene);
  // Everything to draw, back to front: canvases by sortingOrder, each depth first. Reuses
  // the vector's storage.
  void collectDrawItems(std::vector<UiDrawItem>& out);
  // The button or joystick that took the current press, if any.
  Button* pressedButton() const { return pressed_.get(); }
  Joystick* heldJoystick() const { return joystick_.get(); }

  // Canvases report themselves when shown and hidden.
  void canvasShown(Canvas& canvas);
  void canvasHidden(Canvas& canvas);

 private:
  // A press target in walk order: later ones lie on top.
  struct Target {
    Button* button = nullptr;
    Joystick* joystick = nullptr;
    RectTransform::Rect rect;  // on the screen
    bool pressable = true;     // no group above keeps presses out
  };
  // Layout touches the scene's widgets, not this system's state, so the locator may run it.
  void layOutShown() const;
  void sortCanvases() const;
  void collectTargets() const;
  int topmostTargetAt(Vec2 point) const;
  void handlePointer(Engine& engine);
  void press(Vec2 point);
  void release(Vec2 point);
  void dropPress();
  void checkButtons(Scene& scene);
  void preloadPictures(Scene& scene);
  static void sliceOf(const Image& image, const Picture& picture, const Mat4& world, UiDrawItem& item);
  void addDrawItem(const Image* image, const Text* text, const Mat4& world, const RectTransform::Rect& rect,
                   float alpha, bool interactable, std::vector<UiDrawItem>& out);

  Engine& engine_;
  PictureCatalog pictures_;
  std::vector<Ref<Canvas>> canvases_;  // shown, in the order they were shown
  mutable std::vector<Canvas*> ordered_;
  mutable std::vector<Target> targets_;
  Ref<Button> pressed_;
  Ref<Joystick> joystick_;
  Vec2 lastHeld_{0.0f};
};

}  // namespace fb
