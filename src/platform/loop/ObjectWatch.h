#pragma once
#include <string>
#include <vector>

#include "platform/loop/EngineSystem.h"

namespace fb {

// One "object" line a frame in the trace for each named scene object, where it is,
// how it is turned and whether it is shown, so a test outside the code can follow a runner's
// path or facing from the trace alone.
class ObjectWatch final : public EngineSystem {
 public:
  explicit ObjectWatch(std::vector<std::string> names) : names_(std::move(names)) {}

  // After the frame's last calls, so each line shows the object as that frame draws it.
  void afterLateUpdate(Engine& engine) override;

 private:
  std::vector<std::string> names_;
};

}  // namespace fb
