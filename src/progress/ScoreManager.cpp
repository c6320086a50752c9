/*
 * Keeps the running and the best score in the settings store; CheckBestScore has to come before
 * onQuit, which sets the running score to 0.
 */
#include "progress/ScoreManager.h"

#include <cstdint>
#include <limits>

#include "platform/loop/GameContext.h"
#include "platform/object/TypeBuilder.h"
#include "platform/services/SettingsStore.h"

namespace {

constexpr const char* kSessionScoreKey = "SessionScore";
constexpr const char* kScoreKey = "Score";

int saturate(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

void ScoreManager::UpdateScore(int score) {
  // Added in 64 bits, then clamped: with a 32-bit int, 2147483647 plus 1 stays at 2147483647
  // instead of overflowing.
  engine().settings().setInt(kSessionScoreKey, saturate(int64_t{GetScore()} + score));
}

int ScoreManager::GetScore() const { return engine().settings().getInt(kSessionScoreKey, 0); }

void ScoreManager::ClearScore() { engine().settings().setInt(kSessionScoreKey, 0); }

void ScoreManager::SaveBestScore() { engine().settings().setInt(kScoreKey, GetScore()); }

int ScoreManager::GetBestScore() const { return engine().settings().getInt(kScoreKey, 0); }

bool ScoreManager::CheckBestScore() {
  // With nothing stored the best reads as 0, so a first score of 0 or less is not saved.
  if (GetScore() <= GetBestScore()) return false;
  SaveBestScore();
  return true;
}

void ScoreManager::onQuit() { ClearScore(); }

void ScoreManager::describe(fb::TypeBuilder<ScoreManager>& type) { type.name("ScoreManager"); }
