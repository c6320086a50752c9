#pragma once
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}

// The panels that come up over a screen without replacing it (the shop, the settings, the
// pause card) open and close through this one stack, beside the panel manager. Each
// overlay names what it covers while it is up; the stack takes those off the screen when
// it opens and brings back exactly what was on show when it closes, so no panel hides
// another by hand. A covered screen with a CanvasGroup is only made invisible and deaf to
// presses (its own timed routines go on); any other is hidden.
class OverlayStack : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<OverlayStack>& type);

  struct Overlay {
    fb::Ref<fb::SceneObject> panel;                // the overlay's own panel, hidden in the scene
    std::vector<fb::Ref<fb::SceneObject>> covers;  // what it takes off the screen while it is up
    template <class B>
    static void reflect(B& b) {
      b.field("panel", &Overlay::panel);
      b.field("covers", &Overlay::covers);
    }
  };
  std::vector<Overlay> overlays;  // every overlay the stack may open

  // The stack of the game manager's object, or null outside the game scene.
  static OverlayStack* Find();

  // Puts the panel on top and shows it, taking what it covers off the screen first. A panel
  // that is open already, or that is no overlay of this stack, changes nothing.
  void Open(fb::SceneObject& panel);
  // Closes the panel and every overlay opened after it, newest first, bringing back what
  // each of them covered. A panel the stack did not open is only hidden.
  void Close(fb::SceneObject& panel);
  // Closes the panel through the game's stack, or only hides it where there is none, so an
  // overlay can always be put away.
  static void Hide(fb::SceneObject& panel);
  bool IsOpen(const fb::SceneObject& panel) const;

 private:
  // What an open overlay took off the screen, so closing brings back only that.
  struct Covered {
    fb::Ref<fb::SceneObject> object;
    bool grouped;  // made invisible through its CanvasGroup rather than hidden
    float alpha;   // the group's values before it was covered
    bool interactable;
    bool blocksRaycasts;
  };
  struct Open_ {
    fb::Ref<fb::SceneObject> panel;
    std::vector<Covered> covered;
  };

  const Overlay* FindOverlay(const fb::SceneObject& panel) const;
  static void Cover(fb::SceneObject& object, std::vector<Covered>& covered);
  static void Uncover(const Covered& covered);

  std::vector<Open_> open_;  // the open overlays, the newest last
};
