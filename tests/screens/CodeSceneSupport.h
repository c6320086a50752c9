#pragma once
// An engine with the game's types and an empty scene to build small arrangements in code.

#include <string>

#include "support/EngineHarness.h"

namespace screens_test {

struct CodeScene : testsupport::EngineHarness {
  explicit CodeScene(uint64_t seed = 5) : EngineHarness(testsupport::HarnessOptions("", seed)) {
    engine->startEmptyScene("Test");
  }
};

}  // namespace screens_test
