#pragma once
#include <string_view>

#include "core/GameState.h"
#include "platform/math/Math.h"
#include "platform/mixer/AudioService.h"
#include "platform/object/Component.h"

class Player;

// What the game sounds like: it keeps the buses to the player's switches, picks the music
// for the screen and the level on show, sings while the beam fires, steps with the runner,
// lets the hazards nearby be heard, and answers a death and a finish. Level objects and
// screens ask it for their own sounds. It sits beside the game manager.
class SoundManager : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<SoundManager>& type);
  // A freeze stage: 1 to 3 as the hazard cools, 4 when it is frozen solid; each sounds higher.
  void PlayFreeze(int stage, fb::Vec3 at);
  // A coin: each one picked up soon after the last sounds a step higher.
  void PlayCoin(fb::Vec3 at);
  void Play(std::string_view name);
  void PlayAt(std::string_view name, fb::Vec3 at);
  // A sound the music steps back for while it plays (a fanfare, the best prize).
  void PlayOverMusic(std::string_view name);
  // Reads the sound and music switches again (the settings panel calls it).
  void ApplySettings();

  static bool IsOn(fb::GameContext& engine, const char* key);

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;
  void onQuit() override;

 private:
  void ChooseMusic();
  std::string_view LevelTrack();
  void FollowBeam();
  void FollowGauge(const Player& player);
  void FollowSteps(const Player* player);
  void AnswerState();
  void StopLoops();

  fb::SoundHandle hum_;                     // the beam's hum while it plays
  GameState lastState_ = GameState::Start;  // the game state last seen, so a change is voiced once
  double lastCoinAt_ = -1.0;                // game time in seconds of the last coin pick-up; -1 before the first
  int coinRun_ = 0;  // semitones the next coin's chime rises: one more per quick pick-up, up to a top
  float lastGauge_ = 1.0f;
  bool gaugeSpent_ = false;  // used since it was last full: refilling it earns the cue
  float stepIn_ = 0.0f;      // seconds to the next footfall
  bool leftFoot_ = false;
  bool runnerSeen_ = false;
  fb::Vec3 runnerWas_{0.0f};
  bool stingHeard_ = false;
  std::string_view levelTrack_;  // one of the theme names, once the level names it
};
