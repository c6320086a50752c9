#pragma once
#include "platform/services/ProgressionStatus.h"

// The analytics progression status under the name the screens use for it.
using ProgressionStatus = fb::ProgressionStatus;
