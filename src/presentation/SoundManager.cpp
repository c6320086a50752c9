#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/PanelManager.h"
#include "platform/graphics/LaserBeam.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"
#include "player/Player.h"
#include "presentation/SettingKeys.h"

namespace {

constexpr float kMusicFade = 0.8f;
constexpr float kFreezeStep = 1.189f;  // three semitones a stage
// Coins closer together than this make a run; each climbs a semitone, up to an octave.
constexpr double kCoinRunGap = 0.6;
constexpr int kCoinRunTop = 12;

}  // namespace

bool SoundManager::IsOn(fb::Engine& engine, const char* key) { return engine.settings().getInt(key, 1) != 0; }

void SoundManager::onCreate() {
  ApplySettings();
  GameManager* game = GameManager::Instance();
  if (game) lastState_ = game->gameState;
  ChooseMusic();
}

void SoundManager::onDestroy() { engine().audio().stop(hum_); }

// Before the run's last trace line, which the end of the hum must not follow.
void SoundManager::onQuit() { engine().audio().stop(hum_); }

void SoundManager::ApplySettings() {
  fb::AudioService& audio = engine().audio();
  audio.setBusEnabled(fb::AudioBus::Effects, IsOn(engine(), kSoundSetting));
  audio.setBusEnabled(fb::AudioBus::Music, IsOn(engine(), kMusicSetting));
}

void SoundManager::onUpdate() {
  AnswerState();
  ChooseMusic();
  FollowBeam();
}

// The home screen has its own calm loop; the run has the other, and a death silences both.
void SoundManager::ChooseMusic() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  fb::AudioService& audio = engine().audio();
  const PanelManager* panels = game->panelManager.get();
  const bool home = panels && panels->homePanel && panels->homePanel->activeSelf();
  if (home) {
    audio.playMusic("MusicHome", kMusicFade);
  } else if (game->CheckState(GameState::GameOver)) {
    if (!audio.music().empty()) audio.stopMusic(kMusicFade);
  } else {
    audio.playMusic("MusicPlay", kMusicFade);
  }
}

void SoundManager::AnswerState() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  const GameState now = game->gameState;
  if (now == lastState_) return;
  lastState_ = now;
  if (now == GameState::GameOver) Play("Death");
  if (now == GameState::Completed) Play("Fanfare");
}

// The hum runs while the beam is out and not fading, lower and quieter as the gauge drains.
void SoundManager::FollowBeam() {
  GameManager* game = GameManager::Instance();
  const Player* player = game ? game->player.get() : nullptr;
  const fb::LaserBeam* beam = player ? player->LaserScript.get() : nullptr;
  const bool firing = beam && beam->isActiveAndEnabled() && !beam->isDisabling() && !player->finish;
  fb::AudioService& audio = engine().audio();
  if (!firing) {
    if (audio.isPlaying(hum_)) audio.stop(hum_);
    hum_ = {};
    return;
  }
  const float gauge = std::clamp(player->shoot_bal, 0.0f, 1.0f);
  const float pitch = 0.8f + 0.35f * gauge;
  const float gain = 0.3f + 0.3f * gauge;
  if (!audio.isPlaying(hum_)) {
    fb::PlayParams params;
    params.loop = true;
    params.pitch = pitch;
    params.gain = gain;
    hum_ = audio.play("Hum", params);
    return;
  }
  audio.setPitch(hum_, pitch);
  audio.setGain(hum_, gain);
}

void SoundManager::PlayFreeze(int stage, fb::Vec3 at) {
  fb::PlayParams params;
  params.pitch = std::pow(kFreezeStep, static_cast<float>(std::clamp(stage, 1, 4) - 1));
  params.placed = true;
  params.position = at;
  engine().audio().play("Crackle", params);
}

void SoundManager::PlayCoin(fb::Vec3 at) {
  const double now = engine().time().time();
  coinRun_ = lastCoinAt_ >= 0.0 && now - lastCoinAt_ <= kCoinRunGap ? std::min(coinRun_ + 1, kCoinRunTop) : 0;
  lastCoinAt_ = now;
  fb::PlayParams params;
  params.pitch = std::exp2(static_cast<float>(coinRun_) / 12.0f);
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
