/*
 * Checks the running score and the stored best through the settings they share: each case starts a
 * fresh game, adds to the score, then compares it with a best written straight into the settings.
 */
#include <gtest/gtest.h>

#include "../core/GameFlowTestSupport.h"
#include "platform/services/SettingsStore.h"
#include "progress/ScoreManager.h"

namespace {

using gameflow_test::GameFixture;

ScoreManager& freshScore(GameFixture& f) { return f.startWith<ScoreManager>("GameManager"); }

TEST(ScoreManagerTest, OnlyAHigherScoreIsANewBest) {
  struct Case {
    int session;
    int best;
    bool newBest;
    int bestAfter;
  };
  // A tie is no new best: 7 against 7 returns false and leaves 7, while 7 against 5 returns true
  // and raises the best to 7.
  const Case cases[] = {{7, 5, true, 7}, {7, 7, false, 7}, {3, 5, false, 5}, {0, 0, false, 0}};
  for (const Case& c : cases) {
    GameFixture f;
    ScoreManager& score = freshScore(f);
    score.UpdateScore(c.session);
    f.e().settings().setInt("Score", c.best);
    EXPECT_EQ(score.GetScore(), c.session);
    EXPECT_EQ(score.CheckBestScore(), c.newBest) << c.session << " against " << c.best;
    EXPECT_EQ(score.GetBestScore(), c.bestAfter) << c.session << " against " << c.best;
  }
}

TEST(ScoreManagerTest, TheRunningScoreAddsUpAndIsClearedWhenTheApplicationQuits) {
  GameFixture f;
  ScoreManager& score = freshScore(f);
  score.UpdateScore(4);
  score.UpdateScore(6);
  EXPECT_EQ(score.GetScore(), 10);
  // 8 lies below the running 10, so a quit that also recorded a best would show up as 10 here.
  f.e().settings().setInt("Score", 8);
  f.e().quitApplication();
  EXPECT_TRUE(f.e().settings().hasKey("SessionScore"));
  EXPECT_EQ(f.e().settings().getInt("SessionScore", -1), 0);
  EXPECT_EQ(f.e().settings().getInt("Score", -1), 8);
}

}  // namespace
