#include "player/ControllerSwipeLogger.h"

#include <string>

#include "platform/loop/GameContext.h"
#include "platform/object/TypeBuilder.h"

void ControllerSwipeLogger::onCreate() {
  token = ControllerSwipeDetector::OnSwipe.subscribe([this](SwipeData data) { SwipeDetect(data); }, this);
}

// It does not listen again when shown again.
void ControllerSwipeLogger::onHide() { Unsubscribe(); }

// The event outlives the scene; a destroyed logger must leave nothing behind in it.
void ControllerSwipeLogger::onDestroy() { Unsubscribe(); }

void ControllerSwipeLogger::Unsubscribe() {
  if (token == 0) return;
  ControllerSwipeDetector::OnSwipe.unsubscribe(token);
  token = 0;
}

void ControllerSwipeLogger::SwipeDetect(SwipeData data) {
  const auto names = enumNames(data.Direction);
  const auto index = static_cast<size_t>(data.Direction);
  const char* name = index < names.size() ? names[index] : "";
  engine().log().info(std::string("Swipe in Direction: ") + name);
}

void ControllerSwipeLogger::describe(fb::TypeBuilder<ControllerSwipeLogger>& type) {
  type.name("ControllerSwipeLogger");
}
