#include <functional>
#include <iostream>

#include "app/CommandLine.h"
#include "platform/data/InputScript.h"
#include "platform/loop/Engine.h"

#ifdef FROSTBEAM_HAS_RENDER
int runWindowed(fb::Engine& engine, const CommandLine& options, fb::InputScript* script,
                const std::function<void(fb::Engine&)>& beforeFrame) {
  (void)beforeFrame;
  (void)engine;
  (void)options;
  (void)script;
  std::cerr << "frostbeam: the window is not wired up yet; run with --headless\n";
  return 2;
}
#endif
