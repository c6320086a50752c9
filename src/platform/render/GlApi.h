#pragma once
// The one place the renderer takes its OpenGL from. Which OpenGL that is (desktop OpenGL
// loaded through epoxy, or the browser's WebGL 2) is the host's choice: the build puts the
// chosen host's GlBinding.h (src/platform/host/desktop or host/web) on the renderer's
// include path, beside glIsDesktop() and glVersionNumber().
#include "GlBinding.h"
