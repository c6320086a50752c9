#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Prefab.h"
#include "platform/object/Ref.h"
#include "platform/object/Routine.h"

namespace fb {
class Animator;
class SceneObject;
}  // namespace fb
class ChestPanel;

// One chest of the chest room, on the same object as its button: its animation, the prize
// copy placed inside it, the reveal one second after it is opened and the banking of the
// prize 1.9 s after that.
class ChestUI : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ChestUI>& type);
  // A nudge settles after kStopAfter; a chosen chest shows its prize after kRevealAfter and
  // banks it kBankAfter later.
  static constexpr double kStopAfter = 1.0;
  static constexpr double kRevealAfter = 1.0;
  static constexpr double kBankAfter = 1.9;
  enum class PrizeType : int32_t { Normal = 0, Best = 1 };
  friend std::span<const char* const> enumNames(PrizeType) {
    static constexpr const char* kNames[] = {"Normal", "Best"};
    return kNames;
  }

  // The value written to the animator's integer "state".
  enum class AnimationState : int32_t { Stop = 0, Idle = 1, Open = 2 };
  friend std::span<const char* const> enumNames(AnimationState) {
    static constexpr const char* kNames[] = {"Stop", "Idle", "Open"};
    return kNames;
  }

  struct PrizePiece {
    PrizeType type = PrizeType::Normal;  // the kind of prize this template holds
    fb::Prefab prefab;                   // the prize template
    template <class B>
    static void reflect(B& b) {
      b.field("type", &PrizePiece::type);
      b.field("prefab", &PrizePiece::prefab);
    }
  };

  std::vector<PrizePiece> prizes;      // the prize templates this chest can hold, by kind
  fb::Ref<fb::Animator> animator;      // the chest's animation, driven by the integer "state" (0 stop, 1 idle, 2 open)
  fb::Ref<fb::SceneObject> container;  // parent of the prize copy
  fb::Ref<fb::SceneObject> chest;      // the closed chest's graphics, hidden when the prize shows
  fb::Ref<fb::SceneObject> prize;      // the prize copy placed in this chest
  fb::Ref<ChestPanel> parent;          // the room that placed the prize

  bool IsOpenned() const { return isOpenned; }
  void RunAnimation(AnimationState state);
  // index is the chest's entry in the room's positions: 1 the best prize, 0 a normal one.
  void SetPrize(int index, ChestPanel* parent);
  // Reveals the prize without spending a key or marking the chest opened; nothing in the
  // game calls it, and no button may: it would hand out prizes for free.
  void Chose();
  // The chest button's action: the room's choice of this chest, by its place in the room.
  void ChooseThisChest();

 private:
  friend class ChestPanel;

  // Pays a revealed prize into the wallet, once: when it is banked, or when the room ends
  // first.
  void PayPrize();
  bool PrizeRevealed() const;
  fb::Routine StopAnimation();
  fb::Routine ShowPrize();
  fb::Routine UpdateCoinText();
  void SetAnimatorState(AnimationState state);

  bool isOpenned = false;  // the chest has been opened
  bool prizePaid = false;  // the prize's coins have gone into the wallet
};
