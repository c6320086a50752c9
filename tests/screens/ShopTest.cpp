// The outfit shop on the shipped game scene: opening it from the title screen, buying with
// enough and too few coins, wearing, what holds across restarts and what a stored value that
// names nothing falls back to; and purchases that a kill at any moment cannot tear apart.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../core/GameFlowTestSupport.h"
#include "core/GameManager.h"
#include "core/ShopPanel.h"
#include "core/ShopSlot.h"
#include "level_objects/Win_Dude.h"
#include "platform/input/ButtonLocator.h"
#include "platform/services/Log.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "presentation/OutfitManager.h"
#include "presentation/OutfitWearer.h"
#include "support/EngineHarness.h"

namespace {

using gameflow_test::kFrame;
using gameflow_test::TempDir;

// The shipped game scene, with a settings store in a folder that outlives the engine.
class ShopFixture : public testsupport::EngineHarness {
 public:
  explicit ShopFixture(const std::string& folder, std::vector<std::pair<std::string, int>> settings = {})
      : EngineHarness(testsupport::HarnessOptions("", 5, folder)) {
    recordAnalytics();
    engine->setBuildList({"Loading", "Game"});
    store(settings);
    engine->startWithScene("Game");
    // The title screen's play button is up at 0.8 s.
    runFor(1.0);
  }

  // Presses a button the way a finger does; false when no button of that name could take
  // the press now.
  bool press(const std::string& name) {
    fb::Vec2 centre;
    if (!engine->buttonLocator()->shownButtonCentre(name, centre)) return false;
    engine->input().pointerDown(centre);
    engine->frame(kFrame);
    engine->input().pointerUp(centre);
    engine->frame(kFrame);
    return true;
  }
  // Opens the shop and waits until it takes presses.
  void openShop() {
    ASSERT_TRUE(press("ShopButton"));
    runFor(0.5);
  }

  std::string slotPrice(int slot) const {
    const ShopSlot* s = component<ShopSlot>("ShopItem" + std::to_string(slot));
    return s && s->priceText ? s->priceText->text : "<none>";
  }
  int setting(const char* key, int fallback = -1) { return engine->settings().getInt(key, fallback); }
  OutfitManager& outfits() { return *OutfitManager::Instance(); }
  ShopPanel& shop() { return *component<ShopPanel>("ShopPanel"); }
  // The runner's shirt, as play shows it.
  fb::Color runnerShirt() const {
    return engine->scene().find("Torso", true)->getComponent<fb::MeshRenderer>()->material.color;
  }
  // The shirt of the shop's turning preview, a copy of the runner's figure.
  fb::Color previewShirt() const {
    const fb::SceneObject* figure = engine->scene().find("ShopFigure", true);
    const fb::SceneObject* torso = figure ? findBelow(*figure, "Torso") : nullptr;
    const fb::MeshRenderer* mesh = torso ? torso->getComponent<fb::MeshRenderer>() : nullptr;
    return mesh ? mesh->material.color : fb::Color(-1.0f);
  }
  static const fb::SceneObject* findBelow(const fb::SceneObject& root, const std::string& name) {
    for (const fb::SceneObject* child : root.children()) {
      if (child->name() == name) return child;
      if (const fb::SceneObject* deeper = findBelow(*child, name)) return deeper;
    }
    return nullptr;
  }
};

TEST(Shop, BuysWithEnoughCoinsInOneGoAndTheWalletFollows) {
  TempDir dir;
  ShopFixture f(dir.path(), {{"Coin", 500}});
  // Straight after the press the shop is still coming in and takes no presses.
  ASSERT_TRUE(f.press("ShopButton"));
  EXPECT_TRUE(f.shop().IsOpen());
  EXPECT_FALSE(f.press("ShopItem1"));
  f.runFor(0.5);
  EXPECT_EQ(f.shop().coinText->text, "500");
  EXPECT_EQ(f.slotPrice(0), "EQUIPPED");
  EXPECT_EQ(f.slotPrice(1), "100");

  fb::Object owner;
  int walletEvents = 0;
  const auto token = CoinManager::UpdateCoinText.subscribe([&] { ++walletEvents; }, &owner);
  ASSERT_TRUE(f.press("ShopItem1"));
  EXPECT_EQ(f.text("ItemName"), "Mint");
  // The preview tries the selection on before it is bought; the runner keeps its own.
  EXPECT_EQ(f.previewShirt(), f.outfits().bodies[1].shirt);
  EXPECT_EQ(f.runnerShirt(), f.outfits().bodies[0].shirt);
  ASSERT_TRUE(f.press("ShopBuyButton"));
  CoinManager::UpdateCoinText.unsubscribe(token);

  EXPECT_EQ(walletEvents, 1);
  EXPECT_EQ(f.setting("Coin"), 400);
  EXPECT_EQ(f.setting("OutfitOwnedBody1"), 1);
  EXPECT_EQ(f.setting("OutfitBody"), 1);
  EXPECT_EQ(f.shop().coinText->text, "400");
  EXPECT_EQ(f.slotPrice(1), "EQUIPPED");
  EXPECT_EQ(f.slotPrice(0), "OWNED");
  ASSERT_EQ(f.analytics.designs.size(), 1u);
  EXPECT_EQ(f.analytics.designs[0].eventId, "Shop:Body:Mint");
  EXPECT_EQ(f.analytics.designs[0].value, 100.0);
  // Bought is worn, in play as well as in the preview.
  EXPECT_EQ(f.runnerShirt(), f.outfits().bodies[1].shirt);
  EXPECT_EQ(f.previewShirt(), f.outfits().bodies[1].shirt);
  // A second purchase of the same item takes nothing.
  EXPECT_EQ(f.outfits().Buy(OutfitKind::Body, 1), OutfitManager::BuyResult::AlreadyOwned);
  EXPECT_EQ(f.setting("Coin"), 400);

  // Nothing here started a run; closing brings the title screen back as it was.
  ASSERT_TRUE(f.press("ShopCloseButton"));
  // It fades for a moment, taking no presses, and is gone.
  EXPECT_FALSE(f.press("ShopBuyButton") || f.press("ShopItem0"));
  f.runFor(0.25);
  EXPECT_FALSE(f.shop().IsOpen());
  EXPECT_TRUE(GameManager::Instance()->CheckState(GameState::Start));
  EXPECT_TRUE(f.analytics.events.empty());
  EXPECT_EQ(f.component<fb::CanvasGroup>("HomePanel")->alpha, 1.0f);
  EXPECT_TRUE(f.press("PlayButton"));
  f.runFor(1.1);
  EXPECT_EQ(f.analytics.events.size(), 1u);
  // Once PLAY has started the game the shop stays shut.
  f.shop().Open();
  EXPECT_FALSE(f.shop().IsOpen());
}

TEST(Shop, APriceAboveTheWalletGreysTheBuyButtonAndSaysWhy) {
  TempDir dir;
  ShopFixture f(dir.path(), {{"Coin", 120}});
  f.openShop();
  ASSERT_TRUE(f.press("TabHeadwear"));
  ASSERT_TRUE(f.press("ShopItem3"));
  EXPECT_EQ(f.text("ItemName"), "Crown");
  EXPECT_FALSE(f.shop().CanBuy());
  EXPECT_FALSE(f.shop().buyButton->interactable);
  EXPECT_FALSE(f.press("ShopBuyButton"));
  EXPECT_EQ(f.text("Reason"), "Not enough coins: 680 more needed");
  EXPECT_EQ(f.outfits().Buy(OutfitKind::Headwear, 3), OutfitManager::BuyResult::TooFewCoins);
  EXPECT_EQ(f.setting("Coin"), 120);
  EXPECT_FALSE(f.outfits().IsOwned(OutfitKind::Headwear, 3));
  EXPECT_TRUE(f.analytics.designs.empty());
  // One the wallet covers can be bought, and the reason goes.
  ASSERT_TRUE(f.press("ShopItem0"));
  EXPECT_TRUE(f.press("ShopItem1"));
  EXPECT_EQ(f.text("Reason"), "Not enough coins: 30 more needed");
  ASSERT_TRUE(f.press("TabBody"));
  ASSERT_TRUE(f.press("ShopItem1"));
  EXPECT_EQ(f.text("Reason"), "");
  EXPECT_TRUE(f.press("ShopBuyButton"));
  EXPECT_EQ(f.setting("Coin"), 20);
}

TEST(Shop, WhatIsOwnedAndWornHoldsAcrossRestarts) {
  TempDir dir;
  {
    ShopFixture f(dir.path(), {{"Coin", 1000}});
    f.openShop();
    ASSERT_TRUE(f.press("TabHeadwear"));
    ASSERT_TRUE(f.press("ShopItem1"));
    ASSERT_TRUE(f.press("ShopBuyButton"));
    ASSERT_TRUE(f.press("TabBeam"));
    ASSERT_TRUE(f.press("ShopItem1"));
    ASSERT_TRUE(f.press("ShopBuyButton"));
    // Back to the first beam: owned from the start, so it can be worn at once.
    ASSERT_TRUE(f.press("ShopItem0"));
    EXPECT_FALSE(f.press("ShopBuyButton"));
    ASSERT_TRUE(f.press("ShopEquipButton"));
    EXPECT_FALSE(f.press("ShopEquipButton"));
    EXPECT_EQ(f.setting("Coin"), 1000 - 150 - 300);
  }
  ShopFixture again(dir.path());
  OutfitManager& outfits = again.outfits();
  EXPECT_EQ(outfits.Equipped(OutfitKind::Headwear), 1);
  EXPECT_EQ(outfits.Equipped(OutfitKind::Beam), 0);
  EXPECT_TRUE(outfits.IsOwned(OutfitKind::Beam, 1));
  EXPECT_FALSE(outfits.IsOwned(OutfitKind::Beam, 2));
  EXPECT_EQ(again.setting("Coin"), 550);
  // The runner wears the beanie in place of its own cap.
  const OutfitWearer* wearer = again.component<OutfitWearer>("Model");
  ASSERT_NE(wearer, nullptr);
  ASSERT_NE(wearer->HatObject(), nullptr);
  EXPECT_EQ(wearer->HatObject()->name(), "Beanie");
  EXPECT_FALSE(again.engine->scene().find("Cap", true)->activeSelf());
  // The finish pose is struck in the same clothes.
  Win_Dude::EndRun(again.engine->scene(), GameManager::Instance()->player.get(), nullptr);
  again.runFor(1.0);
  ASSERT_NE(wearer->HatObject(), nullptr);
  EXPECT_TRUE(wearer->HatObject()->activeInHierarchy());
  EXPECT_EQ(wearer->HatObject()->parent()->name(), "Head");
  EXPECT_FALSE(again.engine->scene().find("Cap", true)->activeSelf());
  // A fall leaves a ragdoll in the same clothes.
  Player& runner = *GameManager::Instance()->player;
  fb::SceneObject* body =
      again.engine->scene().instantiate(*runner.ragdoll.root, fb::Vec3(0.0f), fb::identityRotation());
  ASSERT_NE(body, nullptr);
  // As the death announces it, and dressed once: the head gets one hat.
  Player::RagdollSpawned.raise(runner, *body);
  int hatsOnHead = 0;
  for (const fb::SceneObject* part : body->children()) {
    if (part->name() != "Head") continue;
    for (const fb::SceneObject* worn : part->children()) hatsOnHead += worn->name() == "Beanie" ? 1 : 0;
  }
  EXPECT_EQ(hatsOnHead, 1);
  // Wearing what one owns is kept too; wearing what one does not is refused.
  EXPECT_TRUE(outfits.Equip(OutfitKind::Beam, 1));
  EXPECT_FALSE(outfits.Equip(OutfitKind::Beam, 3));
  EXPECT_EQ(again.setting("OutfitBeam"), 1);
}

TEST(Shop, AStoredItemThatIsNotThereFallsBackToTheFirstOfItsKind) {
  TempDir dir;
  ShopFixture f(dir.path(), {{"OutfitBody", 99},
                             {"OutfitHeadwear", 3},  // a crown that was never bought
                             {"OutfitBeam", -4},
                             {"OutfitOwnedBeam2", 7},  // not a stored "owned"
                             {"SkinIndex", 1}});
  OutfitManager& outfits = f.outfits();
  for (OutfitKind kind : {OutfitKind::Body, OutfitKind::Headwear, OutfitKind::Beam}) {
    EXPECT_EQ(outfits.Equipped(kind), 0) << OutfitKindName(kind);
  }
  EXPECT_FALSE(outfits.IsOwned(OutfitKind::Beam, 2));
  EXPECT_EQ(f.runnerShirt(), outfits.bodies[0].shirt);
  EXPECT_EQ(f.component<OutfitWearer>("Model")->HatObject(), nullptr);
  // The skins keep their own key and their reset at load.
  EXPECT_EQ(f.setting("SkinIndex"), 0);
  EXPECT_EQ(f.setting("OutfitBody"), 99);
}

// A purchase loop in a child process that is killed at a random moment: afterwards the
// store holds, for every item, the coins and the item together or neither.
class PurchaseLoop {
 public:
  static constexpr int kItems = 200;

  static int PriceOf(int i) { return 1 + i % 4; }
  static int Wallet() {
    int sum = 0;
    for (int i = 1; i < kItems; ++i) sum += PriceOf(i);
    return sum;
  }

  // Never returns: buys everything, then exits. Writes a byte to `ready` once it starts.
  [[noreturn]] static void Run(const std::string& folder, int ready) {
    fb::EngineConfig cfg;
    cfg.echoLog = false;
    cfg.dataRoot = FROSTBEAM_TEST_DIR "/core/fixtures";
    cfg.dataFolder = folder;
    fb::Engine engine(cfg);
    registerGameComponents(engine);
    engine.settings().setInt("Coin", Wallet());
    fb::Scene& scene = engine.startEmptyScene("Game");
    fb::SceneObject& holder = scene.createObject("GameManager");
    holder.addComponent<GameManager>();
    holder.addComponent<CoinManager>();
    auto* outfits = holder.addComponent<OutfitManager>();
    for (int i = 0; i < kItems; ++i) {
      HeadwearOutfit hat;
      hat.outfitName = "Hat " + std::to_string(i);
      hat.id = 1000 + i;
      hat.price = PriceOf(i);
      outfits->headwear.push_back(hat);
    }
    scene.bringToLife(holder);
    const char go = 1;
    if (write(ready, &go, 1) != 1) _exit(3);
    for (int i = 1; i < kItems; ++i) {
      if (outfits->Buy(OutfitKind::Headwear, i) != OutfitManager::BuyResult::Bought) _exit(4);
    }
    _exit(0);
  }

  // Starts the loop and waits until it is buying; -1 when it could not start.
  static pid_t Start(const std::string& folder) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      Run(folder, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    char go = 0;
    const bool started = child > 0 && read(pipeEnds[0], &go, 1) == 1;
    close(pipeEnds[0]);
    return started ? child : -1;
  }

  // What the store says after the run: the number bought, or -1 when coins and items
  // disagree anywhere.
  static int Check(const std::string& folder, std::string& problem) {
    fb::Log log;
    log.setEcho(false);
    auto store = fb::SettingsStore::open(folder, log);
    int spent = 0;
    int bought = 0;
    int last = 1000;
    for (int i = 1; i < kItems; ++i) {
      if (store->getInt("OutfitOwnedHeadwear" + std::to_string(1000 + i), 0) != 1) continue;
      spent += PriceOf(i);
      ++bought;
      last = 1000 + i;
    }
    const int coins = store->getInt("Coin", -1);
    if (coins != Wallet() - spent) {
      problem = "coins " + std::to_string(coins) + " but " + std::to_string(spent) + " spent on what is owned";
      return -1;
    }
    const int worn = store->getInt("OutfitHeadwear", 1000);
    if (worn != last) {
      problem = "wearing " + std::to_string(worn) + " but the last bought is " + std::to_string(last);
      return -1;
    }
    return bought;
  }
};

TEST(Shop, AKillAtAnyMomentOfAPurchaseLoopLeavesCoinsAndItemsTogether) {
  // One whole run first, to know how long the loop takes here.
  TempDir whole;
  const pid_t first = PurchaseLoop::Start(whole.path());
  ASSERT_GT(first, 0);
  const auto begin = std::chrono::steady_clock::now();
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  const auto took = std::chrono::steady_clock::now() - begin;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string problem;
  ASSERT_EQ(PurchaseLoop::Check(whole.path(), problem), PurchaseLoop::kItems - 1) << problem;

  std::mt19937 random(17);
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
  // Within the first part of that time, so that a busy machine still lands most kills inside it.
  std::uniform_int_distribution<long> moment(0, std::max<long>(1, window * 3 / 4));
  int midway = 0;
  for (int k = 0; k < 50; ++k) {
    TempDir dir;
    const pid_t child = PurchaseLoop::Start(dir.path());
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const int bought = PurchaseLoop::Check(dir.path(), problem);
    ASSERT_GE(bought, 0) << "kill " << k << ": " << problem;
    if (bought > 0 && bought < PurchaseLoop::kItems - 1) ++midway;
  }
  // The kills came in the middle of the loop, neither before its first purchase nor after
  // its last.
  EXPECT_GE(midway, 10);
}

}  // namespace
