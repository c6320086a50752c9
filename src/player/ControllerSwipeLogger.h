#pragma once
#include <cstdint>

#include "platform/object/Component.h"
#include "player/ControllerSwipeDetector.h"

// Writes every swipe to the log, from its creation until it is first hidden.
class ControllerSwipeLogger : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<ControllerSwipeLogger>& type);
  void onCreate() override;
  void onHide() override;
  void onDestroy() override;

 private:
  void SwipeDetect(SwipeData data);
  void Unsubscribe();

  uint64_t token = 0;  // this logger's handler on the swipe event
};
