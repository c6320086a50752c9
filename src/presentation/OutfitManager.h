#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "presentation/BeamOutfit.h"
#include "presentation/BodyOutfit.h"
#include "presentation/HeadwearOutfit.h"
#include "presentation/OutfitKind.h"

// The outfit catalogue and what the player has of it. The first look of each kind is owned
// from the start; the others are bought with coins. What is owned and what is worn live in
// the settings store ("OutfitOwned<Kind><id>" = 1, "Outfit<Kind>" = the id worn), apart
// from the skins' "SkinIndex". An item is named by its place in its list; the stored ids
// let the lists be reordered or grown without losing anything a player bought.
class OutfitManager : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<OutfitManager>& type);

  enum class BuyResult { Bought, AlreadyOwned, TooFewCoins, NoSuchItem };

  // The live manager, or null when there is none.
  static OutfitManager* Instance();
  // Raised when what is owned or worn changes. Process-wide: its subscribers outlive reloads.
  static fb::Event<> OnChange;

  std::vector<BodyOutfit> bodies;        // the shirts and trousers for sale
  std::vector<HeadwearOutfit> headwear;  // the hats for sale
  std::vector<BeamOutfit> beams;         // the beam colours for sale

  int Count(OutfitKind kind) const;
  const std::string& Name(OutfitKind kind, int index) const;
  // The string tables' key of the name the shop shows.
  const std::string& NameKey(OutfitKind kind, int index) const;
  int Price(OutfitKind kind, int index) const;
  int Id(OutfitKind kind, int index) const;
  bool IsOwned(OutfitKind kind, int index) const;
  // The look worn: the stored one when it names an item of the list that is owned,
  // otherwise the first of its kind. -1 only for a kind with no items.
  int Equipped(OutfitKind kind) const;
  const BodyOutfit* EquippedBody() const;
  const HeadwearOutfit* EquippedHeadwear() const;
  const BeamOutfit* EquippedBeam() const;

  // Takes the price from the wallet, grants the item and wears it, all in one write; sends
  // the design event "Shop:<Kind>:<name>" with the price.
  BuyResult Buy(OutfitKind kind, int index);
  // Wears an owned item; false (and nothing written) for one not owned.
  bool Equip(OutfitKind kind, int index);

  void onCreate() override;

 private:
  struct Entry {
    const std::string* name;  // the item's name
    const std::string* nameKey;
    int id;     // the item's number
    int price;  // coins it costs
  };
  Entry At(OutfitKind kind, int index) const;
  std::string OwnedKey(OutfitKind kind, int index) const;
  template <class T>
  void CheckList(std::vector<T>& list, OutfitKind kind);

  static fb::Ref<OutfitManager> instance;  // the live outfit manager
};
