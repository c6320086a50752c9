/*
 * Gives the calling thread an OpenGL 3.3 core context that draws into an EGL pbuffer, so no window
 * is needed. create() builds it in steps that each rest on the one before: display, API, config,
 * size check, surface, context, and last making it current. A step that fails leaves its reason in
 * error_ and returns false; once display_ is set it also calls destroy(), which releases whatever
 * handles exist by then. A null handle means there is nothing of that kind to release.
 */
#include "platform/host/OffscreenContext.h"

#include <epoxy/egl.h>

#include <cstring>

namespace fb {

namespace {

// Matches whole names only, because the list is one string separated by spaces. Looking for
// "EGL_EXT_platform_base" in "EGL_EXT_platform_base2 EGL_EXT_platform_base", the first hit is
// followed by '2' and passed over, the second ends the string and counts. The name must not be
// empty, as the search moves on by its length.
bool hasClientExtension(const char* name) {
  const char* list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name)) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// The surfaceless platform needs neither a display server nor a GPU device; elsewhere the
// default display (a GPU driver's, or X11's) will do.
EGLDisplay openDisplay() {
  if (hasClientExtension("EGL_MESA_platform_surfaceless") && hasClientExtension("EGL_EXT_platform_base")) {
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY) return display;
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

OffscreenContext::~OffscreenContext() { destroy(); }

bool OffscreenContext::create(int width, int height) {
  // A repeated create() would otherwise overwrite the handles of the earlier context and leak
  // them.
  destroy();
  EGLDisplay display = openDisplay();
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    error_ = "no EGL display for off-screen drawing (Mesa's libegl-mesa0 is needed)";
    return false;
  }
  // Stored only once initialised, since destroy() takes a non-null display_ as its sign to make
  // EGL calls.
  display_ = display;
  // EGL starts each thread on OpenGL ES, and eglCreateContext() follows the API bound here.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error_ = "EGL offers no desktop OpenGL";
    destroy();
    return false;
  }
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     24,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  // EGL can report success with no matching config, hence the separate test of the count.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &found) || found == 0) {
    error_ = "EGL has no off-screen picture with colour and depth";
    destroy();
    return false;
  }
  EGLint largestWidth = 0, largestHeight = 0;
  eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_WIDTH, &largestWidth);
  eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_HEIGHT, &largestHeight);
  // The smaller limit, so a square of this side fits both ways: 16384 x 8192 gives 8192. It is set
  // before the size check and outlasts a refusal.
  largestSide_ = largestWidth < largestHeight ? largestWidth : largestHeight;
  if (width <= 0 || height <= 0 || width > largestWidth || height > largestHeight) {
    error_ = "an off-screen picture of " + std::to_string(width) + " x " + std::to_string(height) +
             " is more than this machine's " + std::to_string(largestWidth) + " x " + std::to_string(largestHeight);
    destroy();
    return false;
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
  if (surface_ == EGL_NO_SURFACE) {
    surface_ = nullptr;
    error_ = "EGL refused an off-screen picture of " + std::to_string(width) + " x " + std::to_string(height);
    destroy();
    return false;
  }
  const EGLint contextAttributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context_ == EGL_NO_CONTEXT) {
    context_ = nullptr;
    error_ = "EGL has no OpenGL 3.3 core context";
    destroy();
    return false;
  }
  if (!eglMakeCurrent(display, surface_, surface_, context_)) {
    error_ = "the off-screen OpenGL context cannot be made current";
    destroy();
    return false;
  }
  return true;
}

void OffscreenContext::destroy() {
  if (display_ == nullptr) return;
  // A context still current would only be marked for deletion, so it is let go first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != nullptr) eglDestroyContext(display_, context_);
  if (surface_ != nullptr) eglDestroySurface(display_, surface_);
  // The display itself stays initialised: it is the process's one surfaceless display, which
  // a later create() initialises again at no cost, and terminating it makes Mesa lose track
  // of a few of its own allocations, which the leak checker then reports against us.
  context_ = surface_ = display_ = nullptr;
}

}  // namespace fb
