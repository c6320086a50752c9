#pragma once
#include "core/GameState.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class SceneObject;
}
// The managers and references are only handed out here; whoever calls one includes its
// header, so the game manager's header stays cheap to include everywhere.
class CoinManager;
class ControllerFollowFinger;
class FileManager;
class LevelManager;
class PanelManager;
class Player;
class ScoreManager;
class SoundManager;
class TapticManager;

// The centre of the game scene: the one live instance holds the state of the run and hands
// out the managers that sit on its own object and the scene references the others need.
// It owns none of them; everything dies with the scene.
class GameManager : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<GameManager>& type);
  // The stored state. It reads as a GameState; writing it stores the value the same way
  // SetState does, so the trace sees every writer, direct or not.
  class StateField {
   public:
    explicit StateField(GameManager& owner) : owner_(owner) {}
    StateField(const StateField&) = delete;
    StateField& operator=(const StateField&) = delete;
    StateField& operator=(GameState state);
    operator GameState() const { return value_; }

   private:
    friend class GameManager;
    GameManager& owner_;                  // the game manager whose state this is
    GameState value_ = GameState::Start;  // the state as last stored
  };

  // The live instance, or null before the first one and after it has gone.
  static GameManager* Instance();

  StateField gameState{*this};           // the run's state; starts as Start with every scene
  fb::Ref<PanelManager> panelManager;    // swaps the five screens; on this object
  fb::Ref<LevelManager> levelManager;    // which level is played and its saving; on this object
  fb::Ref<ScoreManager> scoreManager;    // the run's and the best score; on this object, nothing else calls it
  fb::Ref<CoinManager> coinManager;      // the coin wallet; on this object
  fb::Ref<TapticManager> tapticManager;  // haptic pulses; on this object
  fb::Ref<FileManager> fileManager;      // makes sure the save file exists; on this object, nothing else calls it
  // Optional: a scene without it is silent.
  fb::Ref<SoundManager> soundManager;
  // The run's camera rig; it follows the ragdoll after a death and goes at the finish.
  fb::Ref<fb::SceneObject> camera_dude;
  fb::Ref<fb::SceneObject> camera_dude_02;  // the finish's camera rig, shown when the finish line is crossed
  // The finish line, stored by it when it first becomes active; the progress bar measures to it.
  fb::Ref<fb::SceneObject> target;
  fb::Ref<Player> player;                  // the character; the barrier reads it
  fb::Ref<fb::SceneObject> hud_dude;       // set in the scene; nothing reads it
  fb::Ref<ControllerFollowFinger> horder;  // the drag controller, anchored at the run's first touch

  bool CheckState(GameState state) const;
  // Jolts the run camera through the CameraShake on its rig; a rig without one stays still.
  void ShakeCamera(float duration, float amount);
  // Replay reloads the scene and leaves the stored state alone; anything else is stored.
  void SetState(GameState state);

  void onCreate() override;

 private:
  void Replay();
  void StoreState(GameState state);
  void CollectManagers();

  static fb::Ref<GameManager> instance;  // the live game manager; empty before the first and after it has gone
};
