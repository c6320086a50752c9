/*
 * Serves the shop's three outfit lists through one interface of kind and index, and keeps what is
 * owned and worn in the settings store. Lookups rest on At, which turns a kind and an index into a
 * uniform view of an item, or an empty one when the index is out of range. onCreate filters the
 * lists, so an index refers to what is left after that. Buy and Equip store the change before they
 * raise OnChange, so a handler that asks what is worn gets the new answer.
 */
#include "presentation/OutfitManager.h"

#include <string>
#include <unordered_set>

#include "core/GameManager.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/Log.h"
#include "progress/CoinManager.h"

fb::Ref<OutfitManager> OutfitManager::instance;
fb::Event<> OutfitManager::OnChange;

namespace {

const std::string kNoName;

std::string EquippedKey(OutfitKind kind) { return "Outfit" + std::string(OutfitKindName(kind)); }

// Names travel inside the design event's id, whose parts are separated by ':'.
bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    // Only plain ASCII letters, digits, space, '-' and '_' pass: "Red-2" is accepted, while
    // "Red:2" is not, as it would add a part to the id.
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

void OutfitManager::describe(fb::TypeBuilder<OutfitManager>& type) {
  type.name("OutfitManager")
      .field("bodies", &OutfitManager::bodies)
      .field("headwear", &OutfitManager::headwear)
      .field("beams", &OutfitManager::beams);
}

OutfitManager* OutfitManager::Instance() { return instance.get(); }

// The pointers in the Entry lead into the lists themselves, so an Entry must not be kept across a
// change to them. A null name marks an item that does not exist, and IsOwned and Buy test for it.
OutfitManager::Entry OutfitManager::At(OutfitKind kind, int index) const {
  auto pick = [index](const auto& list) -> Entry {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return Entry{nullptr, nullptr, 0, 0};
    const auto& item = list[static_cast<size_t>(index)];
    return Entry{&item.outfitName, &item.nameKey, item.id, item.price};
  };
  switch (kind) {
    case OutfitKind::Body:
      return pick(bodies);
    case OutfitKind::Headwear:
      return pick(headwear);
    case OutfitKind::Beam:
      return pick(beams);
  }
  return Entry{nullptr, nullptr, 0, 0};
}

int OutfitManager::Count(OutfitKind kind) const {
  switch (kind) {
    case OutfitKind::Body:
      return static_cast<int>(bodies.size());
    case OutfitKind::Headwear:
      return static_cast<int>(headwear.size());
    case OutfitKind::Beam:
      return static_cast<int>(beams.size());
  }
  return 0;
}

const std::string& OutfitManager::Name(OutfitKind kind, int index) const {
  const Entry e = At(kind, index);
  return e.name ? *e.name : kNoName;
}

const std::string& OutfitManager::NameKey(OutfitKind kind, int index) const {
  const Entry e = At(kind, index);
  return e.nameKey ? *e.nameKey : kNoName;
}

int OutfitManager::Price(OutfitKind kind, int index) const { return At(kind, index).price; }

int OutfitManager::Id(OutfitKind kind, int index) const { return At(kind, index).id; }

// For id 12 of kind Body this gives "OutfitOwnedBody12". The index must be checked first: one out
// of range yields id 0 here, and the key would then be that of a real item with id 0.
std::string OutfitManager::OwnedKey(OutfitKind kind, int index) const {
  return "OutfitOwned" + std::string(OutfitKindName(kind)) + std::to_string(At(kind, index).id);
}

bool OutfitManager::IsOwned(OutfitKind kind, int index) const {
  if (!At(kind, index).name) return false;
  // The first item is owned by its place, with no key stored for it.
  if (index == 0) return true;
  return engine().settings().getInt(OwnedKey(kind, index), 0) == 1;
}

int OutfitManager::Equipped(OutfitKind kind) const {
  const int count = Count(kind);
  if (count == 0) return -1;
  // With nothing stored, the default is the first item's id, so the loop ends at index 0. With ids
  // 10, 20 and 30 and 20 stored, the answer is 1 if that item is owned and 0 if it is not; an id
  // gone from the list also gives 0.
  const int stored = engine().settings().getInt(EquippedKey(kind), At(kind, 0).id);
  for (int i = 0; i < count; ++i) {
    if (At(kind, i).id == stored) return IsOwned(kind, i) ? i : 0;
  }
  return 0;
}

const BodyOutfit* OutfitManager::EquippedBody() const {
  const int i = Equipped(OutfitKind::Body);
  return i < 0 ? nullptr : &bodies[static_cast<size_t>(i)];
}

const HeadwearOutfit* OutfitManager::EquippedHeadwear() const {
  const int i = Equipped(OutfitKind::Headwear);
  return i < 0 ? nullptr : &headwear[static_cast<size_t>(i)];
}

const BeamOutfit* OutfitManager::EquippedBeam() const {
  const int i = Equipped(OutfitKind::Beam);
  return i < 0 ? nullptr : &beams[static_cast<size_t>(i)];
}

OutfitManager::BuyResult OutfitManager::Buy(OutfitKind kind, int index) {
  const Entry item = At(kind, index);
  if (!item.name) return BuyResult::NoSuchItem;
  if (IsOwned(kind, index)) return BuyResult::AlreadyOwned;
  GameManager* game = GameManager::Instance();
  CoinManager* coins = game ? game->coinManager.get() : nullptr;
  // A missing wallet is reported as too few coins, with nothing charged or written.
  if (!coins) return BuyResult::TooFewCoins;
  const std::string owned = OwnedKey(kind, index);
  const std::string worn = EquippedKey(kind);
  // Both settings go to SpendCoin along with the price, which ties the grant to the payment;
  // separate writes could leave coins spent and no item.
  const fb::SettingsStore::Entry grant[] = {{owned, 1}, {worn, item.id}};
  if (!coins->SpendCoin(item.price, grant)) return BuyResult::TooFewCoins;
  engine().analytics().designEvent("Shop:" + std::string(OutfitKindName(kind)) + ":" + *item.name,
                                   static_cast<double>(item.price));
  OnChange.raise();
  return BuyResult::Bought;
}

bool OutfitManager::Equip(OutfitKind kind, int index) {
  if (!IsOwned(kind, index)) return false;
  // Wearing what is already worn counts as success, but writes nothing and raises no event.
  if (Equipped(kind) == index) return true;
  engine().settings().setInt(EquippedKey(kind), At(kind, index).id);
  OnChange.raise();
  return true;
}

void OutfitManager::onCreate() {
  OutfitManager* live = instance.get();
  // A second manager removes its own object and leaves before it touches the instance, so the
  // first one stays in charge.
  if (live && live != this) {
    scene().destroy(object());
    return;
  }
  instance = this;
  CheckList(bodies, OutfitKind::Body);
  CheckList(headwear, OutfitKind::Headwear);
  CheckList(beams, OutfitKind::Beam);
}

// An item that could be confused with another, or whose price makes no sense, would let a
// purchase go to the wrong key: it is left out of the shop, with one line saying why.
template <class T>
void OutfitManager::CheckList(std::vector<T>& list, OutfitKind kind) {
  std::unordered_set<int> ids;
  std::vector<T> kept;
  kept.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const T& item = list[i];
    std::string problem;
    // The id is claimed only once name and price have passed, so a rejected item does not block
    // it: if an item with id 5 and price -1 comes before a valid one with id 5, the second is
    // kept.
    if (!PlainName(item.outfitName)) {
      problem = "expected a name of letters, digits, spaces, '-' and '_', got \"" + item.outfitName + "\"";
    } else if (item.price < 0) {
      problem = "expected a price of 0 or more, got " + std::to_string(item.price);
    } else if (!ids.insert(item.id).second) {
      problem = "the id " + std::to_string(item.id) + " is taken by an earlier item";
    }
    if (problem.empty()) {
      kept.push_back(item);
      continue;
    }
    const std::string field = kind == OutfitKind::Body ? "bodies" : kind == OutfitKind::Headwear ? "headwear" : "beams";
    engine().log().error("scene " + scene().name() + ": " + object().name() + ".OutfitManager." + field + "[" +
                         std::to_string(i) + "]: " + problem + "; the item is left out of the shop");
  }
  list.swap(kept);
}
