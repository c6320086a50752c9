// Every regular level asks for both skills, steering and freezing: players that do not look
// at the track lose it. A finger held still in the middle (never fires) and no touch after
// the tap that starts the run (never steers, never fires) lose every regular level; a blind
// tap every half second may win at most a fifth of them. And a newcomer who lifts as soon as
// something warm is in reach and drags towards the coins wins the first two levels on the
// first try.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/LevelRun.h"
#include "support/ScriptedPlayers.h"
#include "support/ShippedLevels.h"

namespace {

using testsupport::NaivePattern;
using testsupport::RunEnd;

// A run still going after this long has lost (held at a barrier): a level takes 25 to 50 s.
constexpr double kRunLimitSeconds = 75.0;
// The sliding boxes roll their start side from the seed: a blind player must not win on a
// lucky roll either.
constexpr uint64_t kSeeds[] = {1, 2, 3};
// At most this share of the regular levels may fall to blind tapping.
constexpr double kMostBlindTapWins = 0.2;

RunEnd playBlind(const std::string& level, NaivePattern pattern, uint64_t seed, int& frames) {
  testsupport::LevelRun game(level, seed);
  EXPECT_TRUE(game.started) << game.e().fatalError();
  if (!game.started) return RunEnd::OutOfTime;
  testsupport::NaivePlayer hand(game.e(), pattern);
  const RunEnd end = game.play([&] { hand.beforeFrame(); }, [](GameManager&) {}, kRunLimitSeconds);
  frames = game.playFrames;
  return end;
}

class NaivePlayers : public testing::TestWithParam<std::string> {};

TEST_P(NaivePlayers, AFingerHeldStillAndNoTouchAtAllLoseTheLevel) {
  const std::string level = GetParam();
  const std::string name = testsupport::levelName(level);
  for (const NaivePattern pattern : {NaivePattern::HeldStill, NaivePattern::NoTouch})
    for (const uint64_t seed : kSeeds) {
      int frames = 0;
      const RunEnd end = playBlind(level, pattern, seed, frames);
      std::printf("%s seed %d, %s: %s after %.1f s of play\n", name.c_str(), static_cast<int>(seed),
                  testsupport::patternName(pattern), testsupport::runEndName(end), frames / 60.0);
      EXPECT_NE(end, RunEnd::Won) << name << " is won by " << testsupport::patternName(pattern) << " (seed " << seed
                                  << "): place its hazards so that it asks for both steering and freezing";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRegularLevel, NaivePlayers, testing::ValuesIn(testsupport::shippedLevels().regular),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return testsupport::levelName(param.param);
                         });

TEST(NaivePlayers, ABlindTapEveryHalfSecondWinsAtMostAFifthOfTheRegularLevels) {
  const std::vector<std::string> levels = testsupport::shippedLevels().regular;
  ASSERT_FALSE(levels.empty());
  std::string won;
  int wins = 0;
  // A level counts as won when blind tapping wins it on any seed.
  for (const std::string& level : levels) {
    const std::string name = testsupport::levelName(level);
    bool anyWon = false;
    for (const uint64_t seed : kSeeds) {
      int frames = 0;
      const RunEnd end = playBlind(level, NaivePattern::BlindTap, seed, frames);
      std::printf("%s seed %d, %s: %s after %.1f s of play\n", name.c_str(), static_cast<int>(seed),
                  testsupport::patternName(NaivePattern::BlindTap), testsupport::runEndName(end), frames / 60.0);
      anyWon = anyWon || end == RunEnd::Won;
    }
    if (!anyWon) continue;
    ++wins;
    won += (won.empty() ? "" : ", ") + name;
  }
  EXPECT_LE(wins, static_cast<int>(kMostBlindTapWins * static_cast<double>(levels.size())))
      << testsupport::patternName(NaivePattern::BlindTap) << " wins " << won
      << ": place their hazards so that they ask for aimed steering and timed freezing";
}

// The two teaching levels that open the game: whatever the sliding boxes' start sides, a
// newcomer's first run of each is won.
TEST(Newcomer, WinsTheFirstTwoLevelsOnTheFirstTry) {
  const std::vector<std::string> levels = testsupport::shippedLevels().regular;
  ASSERT_GE(levels.size(), 2u);
  for (const std::string& level : {levels[0], levels[1]})
    for (const uint64_t seed : kSeeds) {
      testsupport::LevelRun game(level, seed);
      ASSERT_TRUE(game.started) << game.e().fatalError();
      testsupport::NewcomerPlayer hand(game.e());
      const RunEnd end = game.play([&] { hand.beforeFrame(); }, [](GameManager&) {}, kRunLimitSeconds);
      EXPECT_EQ(end, RunEnd::Won) << testsupport::levelName(level) << " seed " << seed << ": the newcomer "
                                  << testsupport::runEndName(end) << " after " << game.playFrames / 60.0
                                  << " s of play";
    }
}

}  // namespace
