# Shared by scripts/build, scripts/play and scripts/test: install what is missing, then
# configure and build one preset.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(cmake ninja-build g++ pkg-config libglm-dev nlohmann-json3-dev libsqlite3-dev
  libbullet-dev libglfw3-dev libepoxy-dev libstb-dev libgtest-dev libgmock-dev
  libbenchmark-dev fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl-dev libegl1 libegl-mesa0
  clang-format libopenal-dev python3 clang libclang-rt-14-dev fonts-noto-cjk fonttools sox
  libimgui-dev)

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    apt-get install -y -qq "${missing[@]}"
  else
    echo "missing packages; run: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# FROSTBEAM_JOBS caps the build's parallel jobs (a shared machine); all cores otherwise.
build_preset() {
  local preset="$1"
  cmake --preset "$preset" -S "$ROOT" >/dev/null
  cmake --build --preset "$preset" -j "${FROSTBEAM_JOBS:-$(nproc)}"
}

# The browser build and its end-to-end test: Debian's emscripten (with dpkg-dev for
# `apt-get source`), Debian's Chromium, and Node.js with npm for the test's driver.
# binaryen's wasm-opt shrinks the game, brotli compresses the site, fonttools cuts the font
# and ImageMagick cuts the icons from a screenshot of the title.
WEB_PACKAGES=(emscripten dpkg-dev chromium python3 binaryen brotli python3-fonttools imagemagick)
WEB_DIR="$ROOT/build-web"

ensure_web_packages() {
  local saved=("${PACKAGES[@]}")
  PACKAGES=("${WEB_PACKAGES[@]}")
  ensure_packages
  PACKAGES=("${saved[@]}")
  # Node.js may come from elsewhere than Debian with npm inside it; Debian's npm is only
  # needed when there is none.
  if ! command -v npm >/dev/null; then
    PACKAGES=(nodejs npm)
    ensure_packages
    PACKAGES=("${saved[@]}")
  fi
}

web_available() {
  command -v emcc >/dev/null && command -v chromium >/dev/null && command -v npm >/dev/null
}

# emcc runs its JavaScript parts on node; a node that is not Debian's does not see the
# modules Debian's emscripten depends on.
emscripten_env() {
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"
}

# Debian's source package of Bullet, its core libraries compiled for the browser, kept in
# the build folder (compiled once, about a minute and a half of processor time).
build_web_bullet() {
  local deps="$WEB_DIR/deps"
  local stamp="$deps/bullet/.built"
  [ -f "$stamp" ] && return 0
  mkdir -p "$deps/src"
  if ! ls "$deps"/src/bullet-*/CMakeLists.txt >/dev/null 2>&1; then
    ensure_source_lists
    (cd "$deps/src" && apt-get source -qq bullet >/dev/null)
  fi
  local src
  src="$(ls -d "$deps"/src/bullet-*/ | head -n 1)"
  emcmake cmake -S "$src" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_OPENGL3_DEMOS=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DCMAKE_INSTALL_PREFIX="$deps/bullet" \
    >"$deps/bullet-configure.log" 2>&1 || { tail -n 30 "$deps/bullet-configure.log" >&2; exit 1; }
  echo "scripts/web: compiling Bullet from Debian's source package (once; kept in build-web/deps)"
  cmake --build "$deps/bullet-build" -j "${FROSTBEAM_JOBS:-$(nproc)}" --target BulletDynamics BulletCollision LinearMath \
    >"$deps/bullet-build.log" || { tail -n 30 "$deps/bullet-build.log" >&2; exit 1; }
  mkdir -p "$deps/bullet/lib" "$deps/bullet/include/bullet"
  cp "$deps"/bullet-build/src/{BulletDynamics,BulletCollision,LinearMath}/*.a "$deps/bullet/lib/"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$deps/bullet/include/bullet/" \;)
  touch "$stamp"
}

# apt-get source needs the deb-src lines; a machine without them gets Debian's own.
ensure_source_lists() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "scripts/web: apt-get source needs deb-src entries in the apt sources; add them and run apt-get update" >&2
    exit 1
  fi
  local suite
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  cat >/etc/apt/sources.list.d/debian-src.sources <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt-get update -qq
}

# Debian's header-only libraries, seen through links: the toolchain keeps /usr/include
# itself out of the browser build.
link_web_headers() {
  local include="$WEB_DIR/deps/include"
  mkdir -p "$include"
  for lib in glm nlohmann stb; do
    [ -e "$include/$lib" ] || ln -s "/usr/include/$lib" "$include/$lib"
  done
}

build_web() {
  emscripten_env
  build_web_bullet
  link_web_headers
  emcmake cmake -S "$ROOT" -B "$WEB_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFROSTBEAM_WEB_DEPS="$WEB_DIR/deps" >/dev/null
  cmake --build "$WEB_DIR" -j "${FROSTBEAM_JOBS:-$(nproc)}" --target frostbeam
  local version
  version="$(python3 "$ROOT/scripts/web_site.py" "$WEB_DIR/game" "$WEB_DIR/site")"
  # The icons are cut from the game's own title screen, shot in headless Chromium once per
  # version of the game.
  local shot="$WEB_DIR/icons/title.png"
  if [ "$(cat "$WEB_DIR/icons/version" 2>/dev/null)" != "$version" ] || [ ! -f "$shot" ]; then
    mkdir -p "$WEB_DIR/icons"
    [ -d "$ROOT/tests/web/node_modules/playwright-core" ] ||
      (cd "$ROOT/tests/web" && npm ci --no-audit --no-fund --silent)
    node "$ROOT/scripts/web_shot.js" "$WEB_DIR/site" "$shot"
    echo "$version" >"$WEB_DIR/icons/version"
  fi
  python3 "$ROOT/scripts/web_site.py" "$WEB_DIR/game" "$WEB_DIR/site" --shot "$shot" >/dev/null
}

serve_web() {
  local port="$1"
  [ -f "$WEB_DIR/site/index.html" ] || { echo "scripts/web: nothing built yet; run scripts/web first" >&2; exit 1; }
  echo "scripts/web: serving $WEB_DIR/site at http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 "$ROOT/scripts/serve_web.py" "$WEB_DIR/site" "$port"
}
