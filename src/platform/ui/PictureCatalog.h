#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/PictureBorders.h"

namespace fb {

class Log;

// One picture: RGBA bytes, top row first, at its native size in pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // Grows each time a picture of this name is replaced, so a renderer knows to upload again.
  std::uint32_t revision = 0;
  // The nine-slice border in pixels (left, bottom, right, top): a sliced image stretches only
  // what lies inside it and keeps the corners at their own size. Zero: no border.
  Vec4 border{0.0f};
  Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

// The interface's named pictures. A name is looked for, once, as a PNG file NAME.png in the
// pictures folder (data/pictures); pictures made in code are added by name, and a few are
// built in (BuiltinPictures.h) so that scenes look right without art files. A PNG of a
// built-in's name replaces it. The folder's pictures.json (PictureBorders.h) gives borders;
// a border it gives wins over the one code sets.
class PictureCatalog {
 public:
  static constexpr int kMaxSide = 8192;

  // folder: where NAME.png files live; displayFolder: how errors name it ("data/pictures").
  PictureCatalog(std::string folder, std::string displayFolder, Log* log = nullptr);

  // Adds or replaces a picture made in code. False (and logged) for an empty name, a size
  // outside 1..kMaxSide or a pixel count that does not match.
  bool addPicture(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba);
  bool addPicture(const std::string& name, int width, int height, std::vector<std::uint8_t>&& rgba);
  // A picture that stands in until a PNG of the same name is found (the built-in ones).
  bool addFallbackPicture(const std::string& name, int width, int height, std::vector<std::uint8_t>&& rgba);

  // Sets the nine-slice border of a known picture; false when there is no such picture.
  bool setBorder(const std::string& name, Vec4 border);

  // The picture of that name, loading its PNG on the first ask; null when there is none
  // (logged once per name).
  const Picture* find(const std::string& name);
  // Loads NAME.png now if there is such a file, so that frames need not; says nothing when
  // there is none, as code may still add the picture before it is drawn.
  void prefetch(const std::string& name);
  // Only what is already known, without touching the disk.
  const Picture* findLoaded(const std::string& name) const;
  // Loads every PNG of the pictures folder now, so that no frame of play reads one from
  // disk when a skin or a panel first asks for it.
  void prefetchFolder();

  // Grows each time any picture is added or replaced: whoever copied every picture at one
  // value has them all until it changes.
  std::uint32_t generation() const { return generation_; }
  // Every picture known now, built-in, made in code or loaded.
  template <class Visit>
  void forEachPicture(Visit&& visit) const {
    for (const auto& [name, entry] : entries_) visit(name, entry.picture);
  }

  // A name that may be used as a file name inside the pictures folder: no folders, no
  // leading dot, nothing but letters, digits, spaces, '-', '_' and '.'.
  static bool isPlainName(const std::string& name);

 private:
  struct Entry {
    Picture picture;
    bool builtin = false;
  };
  bool store(const std::string& name, int width, int height, std::vector<std::uint8_t>&& rgba, bool builtin);
  bool loadFile(const std::string& name);
  void report(const std::string& line);
  const Vec4* fileBorder(const std::string& name);

  std::string folder_;
  std::string displayFolder_;
  Log* log_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_set<std::string> looked_;  // names whose file has been looked for
  std::uint32_t generation_ = 0;
  PictureBorders borders_;
  bool bordersRead_ = false;
};

}  // namespace fb
