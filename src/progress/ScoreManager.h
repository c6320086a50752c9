#pragma once
#include "platform/object/Component.h"

// A running score for this run of the application and the best score, both in the
// settings store. The running score is cleared when the application quits.
class ScoreManager : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ScoreManager>& type);
  void UpdateScore(int score);
  int GetScore() const;
  void ClearScore();
  int GetBestScore() const;
  // Saves the running score as the best when it beats it; an equal score is no new best.
  bool CheckBestScore();

  void onQuit() override;

 private:
  void SaveBestScore();
};
