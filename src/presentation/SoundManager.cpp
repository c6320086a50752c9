#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/PanelManager.h"
#include "platform/graphics/LaserBeam.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"
#include "player/Player.h"
#include "presentation/GameMusic.h"
#include "presentation/GameSounds.h"
#include "presentation/LevelMusic.h"
#include "presentation/SettingKeys.h"
#include "progress/LevelManager.h"

namespace {

constexpr float kMusicFade = 0.8f;
// The music under a fanfare or the best prize, as a share of its level.
constexpr float kDuckLevel = 0.3f;
// A fanfare and a prize are the loudest moments; this keeps them within the headroom.
constexpr float kOverMusicGain = 0.8f;
// Sounds that come in quick runs and pile up on each other.
constexpr float kCoinGain = 0.6f;
constexpr float kFreezeGain = 0.7f;
// The beam swells in and dies away rather than switching: no click at either end, nor when
// the finger lifts again while it is still dying away.
constexpr float kBeamAttack = 0.06f;
constexpr float kBeamRelease = 0.1f;
constexpr float kBeamGain = 0.2f;  // a few dB under the music
// Footfalls: one each stride at the runner's pace, never slower or faster than a runner's.
constexpr float kStride = 1.3f;
constexpr float kSlowestStep = 0.5f;
constexpr float kQuickestStep = 0.2f;
constexpr float kWalkingPace = 1.0f;  // metres a second below which no step is heard
constexpr float kStepGain = 0.5f;
constexpr float kFreezeStep = 1.189f;  // three semitones a stage
// Coins closer together than this make a run; each climbs a semitone, up to an octave.
constexpr double kCoinRunGap = 0.6;
constexpr int kCoinRunTop = 12;

}  // namespace

bool SoundManager::IsOn(fb::GameContext& engine, const char* key) { return engine.settings().getInt(key, 1) != 0; }

void SoundManager::onCreate() {
  ApplySettings();
  GameManager* game = GameManager::Instance();
  if (game) lastState_ = game->gameState;
  ChooseMusic();
}

void SoundManager::onDestroy() { StopLoops(); }

// Before the run's last trace line, which the end of the hum must not follow.
void SoundManager::onQuit() { StopLoops(); }

void SoundManager::StopLoops() {
  engine().audio().stop(hum_);
  hum_ = {};
}

void SoundManager::ApplySettings() {
  fb::AudioService& audio = engine().audio();
  audio.setBusEnabled(fb::AudioBus::Effects, IsOn(engine(), kSoundSetting));
  audio.setBusEnabled(fb::AudioBus::Music, IsOn(engine(), kMusicSetting));
}

void SoundManager::onUpdate() {
  AnswerState();
  ChooseMusic();
  FollowBeam();
  GameManager* game = GameManager::Instance();
  const Player* player = game ? game->player.get() : nullptr;
  FollowSteps(player);
}

// The title has its own track, each theme of level its own, a bonus level and its chest room
// theirs; a completed level ends on the sting and a death silences the music. Tracks cross-
// fade, and one heard before goes on from where it was left.
void SoundManager::ChooseMusic() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  fb::AudioService& audio = engine().audio();
  const PanelManager* panels = game->panelManager.get();
  auto shown = [](const fb::Ref<fb::SceneObject>& panel) { return panel && panel->activeSelf(); };
  std::string_view track;
  if (panels && shown(panels->homePanel)) {
    track = kTitleMusic;
  } else if (game->CheckState(GameState::GameOver)) {
    if (!audio.music().empty()) audio.stopMusic(kMusicFade);
    return;
  } else if ((panels && shown(panels->chestPanel)) || (game->levelManager && game->levelManager->IsBonusLevel())) {
    track = kChestRoomMusic;
  } else if (panels && shown(panels->levelCompletePanel) && game->CheckState(GameState::Completed)) {
    // Once, whole; the audio service then brings the level's track back under the panel.
    // Asking for that track here would cross-fade the sting away as it begins.
    if (stingHeard_) return;
    track = kCompleteSting;
    stingHeard_ = true;
  } else {
    track = LevelTrack();
  }
  if (AddMusic(audio, track)) audio.playMusic(track, kMusicFade);
}

// The level's own track, as its track pieces name it; looked for until the level is there.
std::string_view SoundManager::LevelTrack() {
  if (!levelTrack_.empty()) return levelTrack_;
  const LevelMusic* music = scene().findComponent<LevelMusic>();
  if (!music) return kDefaultLevelMusic;
  levelTrack_ = kDefaultLevelMusic;
  for (std::string_view theme : kThemeMusic)
    if (music->music == theme) levelTrack_ = theme;
  return levelTrack_;
}

void SoundManager::AnswerState() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  const GameState now = game->gameState;
  if (now == lastState_) return;
  lastState_ = now;
  if (now == GameState::GameOver) Play("Death");
  if (now == GameState::Completed) PlayOverMusic("Fanfare");
}

void SoundManager::PlayOverMusic(std::string_view name) {
  fb::AudioService& audio = engine().audio();
  const int sound = audio.find(name);
  if (sound < 0) return;
  fb::PlayParams params;
  params.gain = kOverMusicGain;
  audio.play(sound, params);
  audio.duckMusic(kDuckLevel, audio.durationOf(sound));
}

// The beam's tone swells in while the beam is out and not fading, lower and quieter as the
// gauge drains, and dies away when it stops; firing again while it dies away turns the same
// tone back up.
void SoundManager::FollowBeam() {
  GameManager* game = GameManager::Instance();
  const Player* player = game ? game->player.get() : nullptr;
  if (player) FollowGauge(*player);
  const fb::LaserBeam* beam = player ? player->LaserScript.get() : nullptr;
  const bool firing = beam && beam->isActiveAndEnabled() && !beam->isDisabling() && !player->finish;
  fb::AudioService& audio = engine().audio();
  if (!firing) {
    if (audio.isPlaying(hum_) && !audio.isStopping(hum_)) audio.stop(hum_, kBeamRelease);
    return;
  }
  const float gauge = std::clamp(player->shoot_bal, 0.0f, 1.0f);
  const float pitch = 0.85f + 0.25f * gauge;
  const float gain = kBeamGain * (0.55f + 0.45f * gauge);
  if (!audio.isPlaying(hum_)) {
    fb::PlayParams params;
    params.loop = true;
    params.pitch = pitch;
    params.gain = gain;
    params.fadeIn = kBeamAttack;
    hum_ = audio.play("Hum", params);
    return;
  }
  if (audio.isStopping(hum_)) audio.fadeBack(hum_, kBeamAttack);
  audio.setPitch(hum_, pitch);
  audio.setGain(hum_, gain);
}

// A cue when the gauge runs dry, and another when it is full again after use.
void SoundManager::FollowGauge(const Player& player) {
  const float gauge = std::clamp(player.shoot_bal, 0.0f, 1.0f);
  GameManager* game = GameManager::Instance();
  if (game && game->CheckState(GameState::Play)) {
    if (gauge <= 0.0f && lastGauge_ > 0.0f) Play("BeamDry");
    if (gauge < 1.0f - Player::kGaugeStep) gaugeSpent_ = true;
    if (gauge >= 1.0f && gaugeSpent_) {
      Play("BeamFull");
      gaugeSpent_ = false;
    }
  }
  lastGauge_ = gauge;
}

// A footfall each stride while the runner runs on its own feet: none while a lava block
// carries it, while it skates or glides on ice, after the finish or a death.
void SoundManager::FollowSteps(const Player* player) {
  GameManager* game = GameManager::Instance();
  const float dt = engine().time().deltaTime();
  const bool gliding = player && player->Gazar_Dude && player->Gazar_Dude->activeSelf();
  const bool onFoot = player && game && game->CheckState(GameState::Play) && !player->mos && !player->mos_01 &&
                      !player->finish && !player->die && !gliding;
  if (!onFoot || dt <= 0.0f) {
    runnerSeen_ = false;
    stepIn_ = 0.0f;
    return;
  }
  const fb::Vec3 at = player->object().position();
  const fb::Vec3 moved = at - runnerWas_;
  const float pace = runnerSeen_ ? std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt : 0.0f;
  runnerWas_ = at;
  runnerSeen_ = true;
  if (pace < kWalkingPace) return;
  stepIn_ -= dt;
  if (stepIn_ > 0.0f) return;
  stepIn_ += std::clamp(kStride / pace, kQuickestStep, kSlowestStep);
  fb::PlayParams params;
  params.placed = true;
  params.position = at;
  params.gain = kStepGain;
  params.pitch = leftFoot_ ? 0.92f : 1.0f;
  leftFoot_ = !leftFoot_;
  engine().audio().play("Step", params);
}

void SoundManager::PlayFreeze(int stage, fb::Vec3 at) {
  fb::PlayParams params;
  params.pitch = std::pow(kFreezeStep, static_cast<float>(std::clamp(stage, 1, 4) - 1));
  params.gain = kFreezeGain;
  params.placed = true;
  params.position = at;
  engine().audio().play("Crackle", params);
  // Frozen solid: the ice cracks as it sets.
  if (stage >= 4) {
    params.pitch = 1.0f;
    engine().audio().play("IceCrack", params);
  }
}

void SoundManager::PlayCoin(fb::Vec3 at) {
  const double now = engine().time().time();
  coinRun_ = lastCoinAt_ >= 0.0 && now - lastCoinAt_ <= kCoinRunGap ? std::min(coinRun_ + 1, kCoinRunTop) : 0;
  lastCoinAt_ = now;
  fb::PlayParams params;
  params.pitch = std::exp2(static_cast<float>(coinRun_) / 12.0f);
  params.gain = kCoinGain;
  params.placed = true;
  params.position = at;
  engine().audio().play("Coin", params);
}

void SoundManager::Play(std::string_view name) { engine().audio().play(name); }

void SoundManager::PlayAt(std::string_view name, fb::Vec3 at) {
  fb::PlayParams params;
  params.placed = true;
  params.position = at;
  engine().audio().play(name, params);
}

void SoundManager::describe(fb::TypeBuilder<SoundManager>& type) { type.name("SoundManager"); }
