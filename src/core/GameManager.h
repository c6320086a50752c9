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
    GameManager& owner_;
    GameState value_ = GameState::Start;
  };

  // The live instance, or null before the first one and after it has gone.
  static GameManager* Instance();

  StateField gameState{*this};
  fb::Ref<PanelManager> panelManager;
  fb::Ref<LevelManager> levelManager;
  fb::Ref<ScoreManager> scoreManager;
  fb::Ref<CoinManager> coinManager;
  fb::Ref<TapticManager> tapticManager;
  fb::Ref<FileManager> fileManager;
  // Optional: a scene without it is silent.
  fb::Ref<SoundManager> soundManager;
  fb::Ref<fb::SceneObject> camera_dude;
  fb::Ref<fb::SceneObject> camera_dude_02;
  fb::Ref<fb::SceneObject> target;
  fb::Ref<Player> player;
  fb::Ref<fb::SceneObject> hud_dude;
  fb::Ref<ControllerFollowFinger> horder;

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

  static fb::Ref<GameManager> instance;
};
