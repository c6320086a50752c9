#include "platform/host/web/BrowserHaptics.h"

#include <emscripten/emscripten.h>

#include "platform/services/HapticPulse.h"

namespace fb {
namespace {

// userActivation tells whether the page has had its first gesture; a browser without it is
// asked anyway, inside a try, since the call then either works or is a quiet no.
// clang-format off
EM_JS(void, pageVibrate, (int kind, int milliseconds), {
  var page = window.frostbeam;
  if (page && page.haptics) page.haptics.push({kind : kind, milliseconds : milliseconds});
  if (milliseconds <= 0 || typeof navigator.vibrate != 'function') return;
  var activation = navigator.userActivation;
  if (activation && !activation.hasBeenActive) return;
  try {
    navigator.vibrate(milliseconds);
  } catch (e) {
  }
});
// clang-format on

}  // namespace

void BrowserHaptics::play(int kind) { pageVibrate(kind, hapticPulseMilliseconds(kind)); }

}  // namespace fb
