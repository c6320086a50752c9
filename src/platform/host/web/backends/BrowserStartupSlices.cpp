// The browser's start-up in slices (see platform/services/StartupSlices.h).
#include <emscripten/emscripten.h>

#include "platform/services/StartupSlices.h"

// One turn of the page: a message to itself comes back as a task of its own, after the
// page's other tasks and a paint if one is due (a timer would wait 4 ms more each time). The
// start-up resumes inside that task; the frame loop it starts at its end leaves it through
// the "unwind" throw, which is no fault.
// clang-format off
EM_JS(void, fb_give_page_turn, (), {
  Asyncify.handleSleep(function(wakeUp) {
    var channel = new MessageChannel();
    channel.port1.onmessage = function() {
      channel.port1.close();
      try {
        wakeUp();
      } catch (e) {
        if (e != 'unwind') throw e;
      }
    };
    channel.port2.postMessage(0);
  });
});
// clang-format on

namespace fb {

namespace {

// A slice's time: well under a quarter of the 50 ms a task may take before the page counts
// as blocked, so that on a phone four times slower than a desktop a slice and the step that
// overruns it still stay within it.
constexpr double kSliceMilliseconds = 4.0;

bool gStarting = false;
double gSliceStart = 0.0;

}  // namespace

void StartupSlices::begin() {
  gStarting = true;
  gSliceStart = emscripten_get_now();
}

void StartupSlices::end() { gStarting = false; }

void StartupSlices::yieldIfDue() {
  if (!gStarting || emscripten_get_now() - gSliceStart < kSliceMilliseconds) return;
  fb_give_page_turn();
  gSliceStart = emscripten_get_now();
}

StartupSlices::Hold::Hold() {
  held_ = gStarting;
  gStarting = false;
}

// The held work counts towards the slice it fell in: the start-up's next step gives the page
// its turn at once when the hold ran long.
StartupSlices::Hold::~Hold() {
  if (held_) gStarting = true;
}

}  // namespace fb
