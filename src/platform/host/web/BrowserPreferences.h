#pragma once

#include <string>
#include <vector>

namespace fb {

// What the browser says of its reader: the languages of navigator.languages, most wanted
// first (navigator.language alone where the list is missing), and whether the reader asked
// the system for reduced motion.
std::vector<std::string> browserLanguages();
bool browserPrefersReducedMotion();

}  // namespace fb
