#pragma once
// The one place that picks the OpenGL headers. The desktop loads its functions through epoxy;
// the browser has WebGL 2, which is OpenGL ES 3.0 with every function linked in.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace fb {

// True on a desktop OpenGL context, false on OpenGL ES (and WebGL).
inline bool glIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// The context's version as major * 10 + minor (33 for OpenGL 3.3, 30 for ES 3.0).
inline int glVersionNumber() {
#ifdef __EMSCRIPTEN__
  return 30;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace fb
