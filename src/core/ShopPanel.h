#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/LaserBeam.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/OutfitKind.h"

namespace fb {
class SceneObject;
}
class OutfitManager;
class OutfitWearer;
class ShopSlot;

// The outfit shop, opened from the home screen over it: tabs for the three kinds, a grid of
// the items of one kind, a turning preview of the runner wearing the selection, and buttons
// to buy and to wear it. It never starts a run: it opens through the overlay stack, which
// takes the home screen and the runner's gauge off the screen while it is up and brings them
// back as they were left.
class ShopPanel : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ShopPanel>& type);

  // Its own group: no presses while it comes in.
  fb::Ref<fb::CanvasGroup> group;
  // Lit for the kind shown, by kind.
  std::vector<fb::Ref<fb::Image>> tabs;
  std::vector<fb::Ref<ShopSlot>> slots;  // the item slots, filled with the shown tab's items in order
  fb::Ref<fb::Text> coinText;            // shows the wallet total
  fb::Ref<fb::Text> itemText;            // the chosen item's name and price
  // Why the selection cannot be bought, when it cannot.
  fb::Ref<fb::Text> reasonText;
  fb::Ref<fb::Button> buyButton;    // buys the chosen item
  fb::Ref<fb::Text> buyText;        // the buy button's label
  fb::Ref<fb::Button> equipButton;  // wears the chosen item, once owned
  fb::Ref<fb::Text> equipText;      // the equip button's label
  // The preview: a stage with its own camera rig, shown while the shop is, and the turning
  // stand onto which a copy of the runner's figure is put.
  fb::Ref<fb::SceneObject> stage;
  fb::Ref<fb::SceneObject> turntable;  // the turning stand the preview copy is placed on
  fb::Ref<fb::SceneObject> figure;     // the runner's own figure, copied onto the turntable as the preview
  // On the stand too: the beam and sparks the preview shows while beams are browsed.
  fb::Ref<fb::LaserBeam> previewBeam;
  fb::Ref<fb::ParticleBurst> previewSparks;  // the preview beam's sparks, tinted with a beam item
  float openTime = 0.4f;                     // seconds the shop takes to open, during which it takes no presses
  // As long as its "Close" animation takes.
  float closeTime = 0.2f;
  fb::Color tabColor{0.2f, 0.32f, 0.5f, 1.0f};           // a tab's colour while not chosen
  fb::Color tabSelectedColor{0.25f, 0.65f, 1.0f, 1.0f};  // the chosen tab's colour

  // The buttons' actions.
  void Open();
  void Close();
  void Buy();
  void Equip();

  void ShowKind(OutfitKind kind);
  void Select(int index);
  OutfitKind Kind() const { return kind_; }
  int Selected() const { return selected_; }
  bool IsOpen() const;
  // What the buy button says about the selection (for the autoplay and tests).
  bool CanBuy() const;

  void onShow() override;
  void onHide() override;
  void onDestroy() override;

 private:
  fb::Routine ComeIn();
  fb::Routine HideAfter(float seconds);
  bool HomeReady() const;
  void Refresh();
  void RefreshSlot(const OutfitManager& outfits, ShopSlot& slot) const;
  void RefreshButtons(const OutfitManager& outfits);
  void DressPreview(const OutfitManager& outfits);
  void MakePreview();
  void DrawPictures(const OutfitManager& outfits);
  void Unsubscribe();
  void TracePanel(bool shown);
  static std::string PictureName(OutfitKind kind, int id);

  OutfitKind kind_ = OutfitKind::Body;  // which kind of item the shown tab holds
  int selected_ = 0;                    // index of the chosen item in its kind's list
  fb::Ref<OutfitWearer> preview_;       // the wearer on the preview figure
  bool picturesDrawn_ = false;          // the slots' pictures have been drawn once
  bool closing_ = false;                // the shop is closing; a second close does nothing
  uint64_t coinSubscription_ = 0;       // this shop's handler on the wallet's change event
  uint64_t outfitSubscription_ = 0;     // this shop's handler on the outfit change event
};
