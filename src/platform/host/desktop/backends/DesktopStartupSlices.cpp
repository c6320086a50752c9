// The desktop's start-up runs whole: a window takes no harm from a long first moment, so
// none of it gives way (see platform/services/StartupSlices.h).
#include "platform/services/StartupSlices.h"

namespace fb {

void StartupSlices::begin() {}

void StartupSlices::end() {}

void StartupSlices::yieldIfDue() {}

StartupSlices::Hold::Hold() {}

StartupSlices::Hold::~Hold() {}

}  // namespace fb
