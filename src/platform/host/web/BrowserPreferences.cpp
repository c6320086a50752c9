/*
 * Asks the browser for the reader's languages and motion preference. The languages cross from
 * JavaScript as one string on the C++ heap, which browserLanguages() copies, frees and splits in
 * order.
 */
#include "platform/host/web/BrowserPreferences.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace fb {
namespace {

// The languages joined by newlines in a malloc'd string.
// clang-format off
EM_JS(char*, readLanguages, (), {
  var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
  var text = Array.prototype.join.call(list, "\n");
  var size = lengthBytesUTF8(text) + 1;
  var memory = _malloc(size);
  stringToUTF8(text, memory, size);
  return memory;
});
EM_JS(int, readReducedMotion, (), {
  try {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

std::vector<std::string> browserLanguages() {
  std::vector<std::string> out;
  char* raw = readLanguages();
  std::string text = raw ? raw : "";
  std::free(raw);
  std::size_t start = 0;
  // For "en\nde" the first pass takes "en" and moves start to 3; the second finds no newline,
  // takes "de" and stops. An empty text yields one empty item, which is dropped, leaving an empty
  // list.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!item.empty()) out.push_back(item);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

bool browserPrefersReducedMotion() { return readReducedMotion() != 0; }

}  // namespace fb
