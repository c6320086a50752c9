#pragma once
// A small level written in a test, for checks of what the level tools say about a few pieces.

#include <string>

namespace testsupport {

// A level of 100 on the game's templates: the ground to z 112, the finish line at 95, and the
// lines given between (each a scene object's text beginning with a comma).
inline std::string levelWith(const std::string& lines) {
  return R"({ "objects": [ { "id": "level", "name": "Level" },
    { "id": "ground", "name": "Ground", "parent": "level", "tag": "Ground", "position": [0, -0.5, 53.5],
      "scale": [6, 1, 117], "components": [ { "type": "BoxCollider" } ] },
    { "template": "templates/finish_line.json", "parent": "level", "position": [0, 0, 95] })" +
         lines + "] }";
}

}  // namespace testsupport
