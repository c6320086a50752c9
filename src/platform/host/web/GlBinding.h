#pragma once
// The browser's OpenGL for the renderer (see platform/render/GlApi.h): WebGL 2, which is
// OpenGL ES 3.0 with every function linked in.
#include <GLES3/gl3.h>

namespace fb {

inline bool glIsDesktop() { return false; }

// As major * 10 + minor: WebGL 2 is OpenGL ES 3.0.
inline int glVersionNumber() { return 30; }

}  // namespace fb
