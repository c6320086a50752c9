// libFuzzer entry: see FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: at exit it would outlive the handle table it unloads into.
  static fb::Engine* const engine = fuzz::makeEngine(false).release();
  fuzz::inputScript(*engine, data, size);
  return 0;
}
