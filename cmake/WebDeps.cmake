# The browser build's libraries, under the same target names the desktop build finds, so the
# rest of the build is one description for both. scripts/web prepares FROSTBEAM_WEB_DEPS:
# Bullet compiled from Debian's source package, and a folder of links to Debian's
# header-only libraries (the toolchain's sysroot keeps /usr/include out of reach on purpose).
set(FROSTBEAM_WEB_DEPS "" CACHE PATH "Folder with the browser build's libraries (made by scripts/web)")
if(NOT FROSTBEAM_WEB_DEPS)
  message(FATAL_ERROR "the browser build is made by scripts/web, which prepares its libraries")
endif()
set(WEB_INCLUDE ${FROSTBEAM_WEB_DEPS}/include)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${WEB_INCLUDE})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB INTERFACE ${WEB_INCLUDE} ${WEB_INCLUDE}/stb)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${FROSTBEAM_WEB_DEPS}/bullet/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${FROSTBEAM_WEB_DEPS}/bullet/lib/libBulletDynamics.a
  ${FROSTBEAM_WEB_DEPS}/bullet/lib/libBulletCollision.a ${FROSTBEAM_WEB_DEPS}/bullet/lib/libLinearMath.a)

# Progress is kept by the browser's own storage there, not by SQLite.
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
# The browser's own OpenAL (Web Audio underneath) is a library of the toolchain.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
# No worker threads: the background scene load parses between frames instead.
add_library(Threads::Threads INTERFACE IMPORTED)

# emscripten's own GLFW and WebGL 2 stand in for GLFW and epoxy; both are JavaScript
# libraries of the toolchain, nothing is fetched.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(glfw INTERFACE IMPORTED)
target_link_options(glfw INTERFACE -sUSE_GLFW=3)

# The toolchain's C++ library has coroutines only under std::experimental (see
# platform/loop/Coroutine.h), which its compiler marks as going away in a later release.
add_compile_options(-Wno-deprecated-experimental-coroutine)
