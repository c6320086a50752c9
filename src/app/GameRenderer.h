#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/host/Host.h"
#include "platform/loop/Engine.h"
#include "platform/render/Renderer.h"

// The renderer of a window of the game, the game's own or the level editor's, and the faces
// the game's text is drawn in everywhere: DejaVu Sans, which the build and the install copy
// beside the game's data (Debian's own copy when a data folder given with --data has none),
// then the Japanese, Chinese and Korean faces the build cuts to our string tables'
// characters. Kept in a header: the game's window, the editor's (a library of its own) and
// the map picture all use it.
class GameRenderer {
 public:
  static constexpr const char* kMainFace = "DejaVuSans.ttf";
  // In the order preferredFace() counts them.
  static constexpr const char* kFallbackFaces[] = {"NotoSansCJKjp-Subset.otf", "NotoSansCJKsc-Subset.otf",
                                                   "NotoSansCJKkr-Subset.otf"};

  static std::string mainFace(const fb::Engine& engine) {
    std::error_code ec;
    const std::string inData = engine.dataPath(std::string("fonts/") + kMainFace);
    if (std::filesystem::is_regular_file(inData, ec)) return inData;
    return std::string("/usr/share/fonts/truetype/dejavu/") + kMainFace;
  }

  // The renderer of the window just made current, with the game's faces and what the host
  // asks of it, logging to the engine's log; false with the renderer's reason. `def` is
  // left as the renderer was made with.
  static bool start(fb::Engine& engine, const fb::Host& host, fb::Renderer& renderer, fb::RendererDef& def,
                    std::string& error) {
    def.fontPath = mainFace(engine);
    def.fallbackFontPaths.clear();
    for (const char* file : kFallbackFaces)
      def.fallbackFontPaths.push_back(engine.dataPath(std::string("fonts/") + file));
    host.configureRenderer(def);
    if (!renderer.init(def)) {
      error = renderer.lastError();
      return false;
    }
    renderer.setLog(&engine.log());
    return true;
  }

  // The fallback face whose style of the characters the CJK faces share a language reads in
  // (and the only one with Korean's Hangul); -1 for the others.
  static int preferredFace(const std::string& language) {
    if (language.rfind("ja", 0) == 0) return 0;
    if (language.rfind("zh", 0) == 0) return 1;
    if (language.rfind("ko", 0) == 0) return 2;
    return -1;
  }
};
