#pragma once

namespace fb {

// How long a device without the haptics library's finer kinds vibrates for one haptic of a
// kind (its number, as the library numbers them): a tick for the light kinds, a little more
// for the heavier impacts, a long buzz for a failure or a success so they read as events.
// 0 for `None` and for numbers the library does not have.
int hapticPulseMilliseconds(int kind);

}  // namespace fb
