/*
 * Runs the outfit shop over the home screen: which kind and item are selected, what can be bought
 * or worn, and how the selection looks on a copy of the runner. Open goes through the overlay
 * stack, and onShow then subscribes to coin and outfit changes, prepares the preview and pictures,
 * and starts the opening animation. The state is the pair kind_ and selected_; user actions change
 * it or call the outfit manager, then Refresh redraws everything from it. Close plays the
 * animation first and hides the panel afterwards, and onHide ends the subscriptions.
 */
#include "core/ShopPanel.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/OverlayStack.h"
#include "core/PanelManager.h"
#include "core/ShopSlot.h"
#include "platform/anim/Animator.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureCatalog.h"
#include "presentation/OutfitManager.h"
#include "presentation/OutfitPicture.h"
#include "presentation/OutfitWearer.h"
#include "progress/CoinManager.h"

namespace {

constexpr int kPictureSize = 128;
constexpr const char* kOpenState = "Open";
constexpr const char* kCloseState = "Close";
constexpr const char* kHomeFadeState = "FadeOut";

// With no game or coin manager the wallet counts as empty, so anything with a price above 0 is out
// of reach.
int Wallet() {
  GameManager* game = GameManager::Instance();
  return game && game->coinManager ? game->coinManager->GetTotalCoin() : 0;
}

// Compares by identity: a drawn part belongs to a list when it came from that very renderer.
bool Holds(const std::vector<fb::Ref<fb::MeshRenderer>>& list, const fb::MeshRenderer* r) {
  return std::any_of(list.begin(), list.end(), [r](const fb::Ref<fb::MeshRenderer>& x) { return x.get() == r; });
}

// A literal (a price): shown as written in every language.
void SetText(const fb::Ref<fb::Text>& label, const std::string& text) {
  if (fb::Text* t = label.get()) {
    // The label may hold a key from an earlier refresh: a slot's price label changes between
    // "shop.owned" and a bare number as tabs change.
    t->key.clear();
    t->text = text;
  }
}

void SetKey(const fb::Ref<fb::Text>& label, const std::string& key, std::vector<fb::TextArg> args = {}) {
  if (fb::Text* t = label.get()) t->setKey(key, std::move(args));
}

}  // namespace

void ShopPanel::describe(fb::TypeBuilder<ShopPanel>& type) {
  type.name("ShopPanel")
      .field("group", &ShopPanel::group)
      .field("tabs", &ShopPanel::tabs)
      .field("slots", &ShopPanel::slots)
      .field("coinText", &ShopPanel::coinText)
      .field("itemText", &ShopPanel::itemText)
      .field("reasonText", &ShopPanel::reasonText)
      .field("buyButton", &ShopPanel::buyButton)
      .field("buyText", &ShopPanel::buyText)
      .field("equipButton", &ShopPanel::equipButton)
      .field("equipText", &ShopPanel::equipText)
      .field("stage", &ShopPanel::stage)
      .field("turntable", &ShopPanel::turntable)
      .field("figure", &ShopPanel::figure)
      .field("previewBeam", &ShopPanel::previewBeam)
      .field("previewSparks", &ShopPanel::previewSparks)
      .field("openTime", &ShopPanel::openTime)
      .field("closeTime", &ShopPanel::closeTime)
      .field("tabColor", &ShopPanel::tabColor)
      .field("tabSelectedColor", &ShopPanel::tabSelectedColor)
      .method("Open", &ShopPanel::Open)
      .method("Close", &ShopPanel::Close)
      .method("Buy", &ShopPanel::Buy)
      .method("Equip", &ShopPanel::Equip);
}

// DrawPictures stores pictures under this name and RefreshSlot asks for them by it, so both must
// build it here. It uses the item's id, not its place in the list: id 7 gives a name ending in 7
// wherever the item stands.
std::string ShopPanel::PictureName(OutfitKind kind, int id) {
  return "Outfit" + std::string(OutfitKindName(kind)) + std::to_string(id);
}

bool ShopPanel::IsOpen() const { return object().activeInHierarchy(); }

// Only from a home screen that is up and still: not once PLAY has started the game.
bool ShopPanel::HomeReady() const {
  GameManager* game = GameManager::Instance();
  if (!game || !game->CheckState(GameState::Start)) return false;
  if (!game->panelManager) return false;
  // A visible HUD means play is on screen, even if the home panel is still active.
  const fb::SceneObject* hud = game->panelManager->hudPanel.get();
  if (hud && hud->activeInHierarchy()) return false;
  const fb::SceneObject* homePanel = game->panelManager->homePanel.get();
  const fb::CanvasGroup* home = homePanel ? homePanel->getComponent<fb::CanvasGroup>() : nullptr;
  // The canvas group is required, and it must be taking presses; a missing animator, below, is
  // accepted as not fading.
  if (!home || !homePanel->activeInHierarchy() || !home->interactable) return false;
  const fb::Animator* fade = homePanel->getComponent<fb::Animator>();
  return !fade || fade->currentState() != kHomeFadeState;
}

void ShopPanel::Open() {
  if (IsOpen() || !HomeReady()) return;
  OverlayStack* overlays = OverlayStack::Find();
  if (!overlays) return;
  TracePanel(true);
  overlays->Open(object());
}

void ShopPanel::Close() {
  // closing_ stays set until onHide, so a second call during the animation starts no second hide
  // routine.
  if (!IsOpen() || closing_) return;
  closing_ = true;
  // Nothing in the panel takes a press while it goes.
  if (fb::CanvasGroup* g = group.get()) g->interactable = false;
  if (fb::Animator* animator = object().getComponent<fb::Animator>()) animator->play(kCloseState);
  startRoutine(HideAfter(closeTime));
}

fb::Routine ShopPanel::HideAfter(float seconds) {
  // closeTime has to cover the "Close" animation, as the object is hidden when the wait ends.
  co_await fb::Wait{static_cast<double>(seconds)};
  TracePanel(false);
  OverlayStack::Hide(object());
}

void ShopPanel::onShow() {
  // Drops any handlers still held, so that one change never refreshes the panel twice.
  Unsubscribe();
  coinSubscription_ = CoinManager::UpdateCoinText.subscribe([this] { Refresh(); }, this);
  outfitSubscription_ = OutfitManager::OnChange.subscribe([this] { Refresh(); }, this);
  if (fb::SceneObject* s = stage.get()) s->setActive(true);
  // The preview and the pictures come before Refresh, which dresses the one and names the others
  // in the slots.
  MakePreview();
  kind_ = OutfitKind::Body;
  selected_ = 0;
  if (const OutfitManager* outfits = OutfitManager::Instance()) {
    DrawPictures(*outfits);
    // A negative index means nothing of this kind is worn; the selection then falls on the first
    // item.
    selected_ = std::max(0, outfits->Equipped(kind_));
  }
  Refresh();
  startRoutine(ComeIn());
}

void ShopPanel::onHide() {
  // Cleared here rather than in Close, so the shop can be closed again after its next opening,
  // however it was hidden.
  closing_ = false;
  Unsubscribe();
  if (fb::SceneObject* s = stage.get()) s->setActive(false);
}

// The handlers hold a pointer to this panel and must not outlive it. After onHide the ids are 0
// and this does nothing.
void ShopPanel::onDestroy() { Unsubscribe(); }

fb::Routine ShopPanel::ComeIn() {
  if (fb::CanvasGroup* g = group.get()) g->interactable = false;
  if (fb::Animator* animator = object().getComponent<fb::Animator>()) animator->play(kOpenState);
  // Presses are held back for openTime, 0.4 seconds by default, while the panel comes in.
  co_await fb::Wait{static_cast<double>(openTime)};
  if (fb::CanvasGroup* g = group.get()) g->interactable = true;
}

void ShopPanel::TracePanel(bool shown) { engine().trace().event("panel", {{"panel", "ShopPanel"}, {"shown", shown}}); }

void ShopPanel::Unsubscribe() {
  // An id of 0 stands for no subscription, which makes repeated calls harmless.
  if (coinSubscription_ != 0) CoinManager::UpdateCoinText.unsubscribe(coinSubscription_);
  if (outfitSubscription_ != 0) OutfitManager::OnChange.unsubscribe(outfitSubscription_);
  coinSubscription_ = 0;
  outfitSubscription_ = 0;
}

void ShopPanel::ShowKind(OutfitKind kind) {
  const OutfitManager* outfits = OutfitManager::Instance();
  if (!IsOpen() || !outfits) return;
  kind_ = kind;
  // The old index belongs to another list, so each tab starts on the item worn, or on the first if
  // none is.
  selected_ = std::max(0, outfits->Equipped(kind));
  Refresh();
}

void ShopPanel::Select(int index) {
  const OutfitManager* outfits = OutfitManager::Instance();
  // Slots and outside callers both pass an index; one outside the current kind's list leaves the
  // selection alone, since selected_ is later used to index the item lists directly.
  if (!IsOpen() || !outfits || index < 0 || index >= outfits->Count(kind_)) return;
  selected_ = index;
  Refresh();
}

bool ShopPanel::CanBuy() const {
  const OutfitManager* outfits = OutfitManager::Instance();
  if (!outfits || outfits->IsOwned(kind_, selected_)) return false;
  // The exact price is enough: a wallet of 100 buys an item at 100, but not one at 101.
  return outfits->Price(kind_, selected_) <= Wallet();
}

void ShopPanel::Buy() {
  OutfitManager* outfits = OutfitManager::Instance();
  if (!IsOpen() || !outfits) return;
  // The outcome is not looked at here: Refresh reads ownership and wallet anew, so the panel shows
  // the true state whether or not the purchase went through.
  outfits->Buy(kind_, selected_);
  Refresh();
}

void ShopPanel::Equip() {
  OutfitManager* outfits = OutfitManager::Instance();
  if (!IsOpen() || !outfits) return;
  outfits->Equip(kind_, selected_);
  Refresh();
}

// Safe to call at any time while shown, as it derives the whole display from the selection, the
// wallet and the outfit manager. Without an outfit manager only the wallet and tabs are updated.
void ShopPanel::Refresh() {
  SetText(coinText, std::to_string(Wallet()));
  // A tab's place in the list must equal the numeric value of its OutfitKind.
  for (size_t k = 0; k < tabs.size(); ++k) {
    if (fb::Image* tab = tabs[k].get())
      tab->color = static_cast<int>(k) == static_cast<int>(kind_) ? tabSelectedColor : tabColor;
  }
  const OutfitManager* outfits = OutfitManager::Instance();
  if (!outfits) return;
  for (const fb::Ref<ShopSlot>& s : slots) {
    if (ShopSlot* slot = s.get()) RefreshSlot(*outfits, *slot);
  }
  RefreshButtons(*outfits);
  DressPreview(*outfits);
}

void ShopPanel::RefreshSlot(const OutfitManager& outfits, ShopSlot& slot) const {
  // Slots past the end of the list are hidden: with 5 items, indices 0 to 4 are used. Switching to
  // a longer list shows them again.
  const bool used = slot.index < outfits.Count(kind_);
  slot.object().setActive(used);
  if (!used) return;
  SetKey(slot.nameText, outfits.NameKey(kind_, slot.index));
  // Being worn is tested first, so that a worn item reads as equipped and not merely as owned.
  if (outfits.Equipped(kind_) == slot.index) {
    SetKey(slot.priceText, "shop.equipped");
  } else if (outfits.IsOwned(kind_, slot.index)) {
    SetKey(slot.priceText, "shop.owned");
  } else {
    SetText(slot.priceText, std::to_string(outfits.Price(kind_, slot.index)));
  }
  if (fb::Image* picture = slot.picture.get()) picture->sprite = PictureName(kind_, outfits.Id(kind_, slot.index));
  if (fb::Image* frame = slot.frame.get()) frame->object().setActive(slot.index == selected_);
}

void ShopPanel::RefreshButtons(const OutfitManager& outfits) {
  const bool owned = outfits.IsOwned(kind_, selected_);
  const bool worn = outfits.Equipped(kind_) == selected_;
  const int price = outfits.Price(kind_, selected_);
  const int wallet = Wallet();
  SetKey(itemText, outfits.NameKey(kind_, selected_));
  if (fb::Button* buy = buyButton.get()) {
    // Ownership decides which of the two buttons is seen: Buy before the purchase, Equip after it.
    // A worn item keeps its Equip button, but it takes no presses.
    buy->object().setActive(!owned);
    buy->interactable = price <= wallet;
  }
  SetKey(buyText, "shop.buy", {{"price", std::to_string(price)}});
  // The reason gives the missing coins: a price of 150 with 120 in the wallet reports 30. In other
  // cases the label is emptied, or the last item's reason would remain.
  if (!owned && price > wallet) {
    SetKey(reasonText, "shop.short", {{"count", std::to_string(price - wallet)}});
  } else {
    SetText(reasonText, "");
  }
  if (fb::Button* equip = equipButton.get()) {
    equip->object().setActive(owned);
    equip->interactable = !worn;
  }
  SetKey(equipText, worn ? "shop.equipped" : "shop.equip");
}

void ShopPanel::DressPreview(const OutfitManager& outfits) {
  OutfitWearer* wearer = preview_.get();
  if (!wearer) return;
  // Only the browsed kind follows the selection. With the headwear tab on item 2, the figure wears
  // hat 2 with the equipped body and beam.
  auto pick = [&](OutfitKind kind) { return kind == kind_ ? selected_ : outfits.Equipped(kind); };
  const int body = pick(OutfitKind::Body);
  const int hat = pick(OutfitKind::Headwear);
  const int beam = pick(OutfitKind::Beam);
  // A negative index becomes a null pointer, as it cannot index the list. The pointers go straight
  // into the outfit manager's vectors.
  wearer->Wear(body >= 0 ? &outfits.bodies[static_cast<size_t>(body)] : nullptr,
               hat >= 0 ? &outfits.headwear[static_cast<size_t>(hat)] : nullptr,
               beam >= 0 ? &outfits.beams[static_cast<size_t>(beam)] : nullptr);
  // The beam is shown while beams are browsed; otherwise it would hide the look.
  const bool beams = kind_ == OutfitKind::Beam;
  if (fb::LaserBeam* shaft = previewBeam.get()) shaft->object().setActive(beams);
  if (fb::ParticleBurst* p = previewSparks.get()) p->object().setActive(beams);
}

// A copy of the runner's own figure, so that the preview always looks like the runner.
void ShopPanel::MakePreview() {
  // The copy is made once and kept, so later shows only dress it again.
  if (preview_) return;
  const fb::SceneObject* original = figure.get();
  fb::SceneObject* stand = turntable.get();
  if (!original || !stand) return;
  fb::SceneObject* copy = scene().instantiate(*original, stand);
  if (!copy) return;
  copy->setName("ShopFigure");
  copy->setLocalPosition(fb::Vec3(0.0f));
  copy->setLocalRotation(fb::identityRotation());
  OutfitWearer* wearer = copy->getComponent<OutfitWearer>();
  if (!wearer) return;
  // The shop dresses this copy itself, through DressPreview, so it must not follow what the player
  // has equipped.
  wearer->followEquipped = false;
  // The copy's references outside itself still name the runner's parts; it must never
  // touch them.
  wearer->player = {};
  wearer->blaster = {};
  // Beam and sparks are pointed at the stand's own, so a browsed beam is applied there and not to
  // the runner's.
  wearer->sparks = previewSparks;
  wearer->beam = previewBeam;
  preview_ = wearer;
}

void ShopPanel::DrawPictures(const OutfitManager& outfits) {
  fb::PictureCatalog* catalog = fb::Image::catalog(scene());
  const fb::SceneObject* model = figure.get();
  const OutfitWearer* wearer = model ? model->getComponent<OutfitWearer>() : nullptr;
  // The flag is set only once a catalog is found, so a show without one leaves the drawing to a
  // later show.
  if (!catalog || picturesDrawn_) return;
  picturesDrawn_ = true;
  fb::PictureCatalog& pictures = *catalog;
  std::vector<OutfitPicture::Part> parts;
  if (wearer) {
    std::vector<OutfitPicture::Part> figureParts;
    OutfitPicture::Collect(*model, figureParts, wearer->HatObject());
    for (const BodyOutfit& body : outfits.bodies) {
      // Each body starts from a fresh copy of the parts, so that no colour carries over from the
      // body drawn before.
      parts = figureParts;
      for (OutfitPicture::Part& p : parts) {
        if (Holds(wearer->shirt, p.source)) p.color = body.shirt;
        if (Holds(wearer->trousers, p.source)) p.color = body.trousers;
        if (Holds(wearer->cap, p.source)) p.color = body.cap;
      }
      pictures.addPicture(PictureName(OutfitKind::Body, body.id), kPictureSize, kPictureSize,
                          OutfitPicture::Draw(parts, kPictureSize));
    }
  }
  const fb::SceneObject* head = wearer ? wearer->head.get() : nullptr;
  if (head) {
    std::vector<OutfitPicture::Part> headParts;
    OutfitPicture::Collect(*head, headParts, wearer->HatObject());
    for (const HeadwearOutfit& hat : outfits.headwear) {
      parts.clear();
      for (const OutfitPicture::Part& p : headParts) {
        // An item with a hat leaves out the head's cap parts and adds the hat's own below; an item
        // without one keeps the cap.
        if (!hat.hat || !Holds(wearer->cap, p.source)) parts.push_back(p);
      }
      if (const fb::SceneObject* root = hat.hat.root.get()) OutfitPicture::Collect(*root, parts);
      pictures.addPicture(PictureName(OutfitKind::Headwear, hat.id), kPictureSize, kPictureSize,
                          OutfitPicture::Draw(parts, kPictureSize));
    }
  }
  // Beams are drawn from their own data and need no figure, so they get pictures even when no
  // wearer is found.
  for (const BeamOutfit& beam : outfits.beams) {
    pictures.addPicture(PictureName(OutfitKind::Beam, beam.id), kPictureSize, kPictureSize,
                        OutfitPicture::DrawBeam(beam, kPictureSize));
  }
}
