#pragma once
// The desktop's OpenGL for the renderer (see platform/render/GlApi.h): functions loaded
// through epoxy, whichever version the driver offers.
#include <epoxy/gl.h>

namespace fb {

// True on a desktop OpenGL context, false on OpenGL ES.
inline bool glIsDesktop() { return epoxy_is_desktop_gl(); }

// The context's version as major * 10 + minor (33 for OpenGL 3.3, 30 for ES 3.0).
inline int glVersionNumber() { return epoxy_gl_version(); }

}  // namespace fb
