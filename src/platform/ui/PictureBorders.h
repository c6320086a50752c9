#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/FieldType.h"

namespace fb {

// The picture catalog's own file (data/pictures/pictures.json): what the pictures carry
// beyond their pixels. For now, the nine-slice border of each picture that is drawn
// stretched, in the picture's pixels: left, bottom, right, top.
//
//   { "pictures": [ { "name": "PlayButtonFrost", "border": [80, 80, 80, 80] } ] }
class PictureBorders {
 public:
  struct Entry {
    std::string name;
    Vec4 border{0.0f};  // four numbers: left, bottom, right, top
    template <class B>
    static void reflect(B& b) {
      b.field("name", &Entry::name);
      b.field("border", &Entry::border, kAnyNumbers);
    }
  };
  struct File {
    std::vector<Entry> pictures;
    template <class B>
    static void reflect(B& b) {
      b.field("pictures", &File::pictures);
    }
  };

  // A missing file is no mistake: nothing has a border. False with one line naming the
  // file, the place and what was expected; the borders read so far are then dropped.
  bool load(const std::string& fullPath, const std::string& displayPath, std::string& error);
  // The border the file gives the picture, or null.
  const Vec4* find(const std::string& name) const;

 private:
  std::unordered_map<std::string, Vec4> borders_;
};

}  // namespace fb
