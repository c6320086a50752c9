#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math/Math.h"

// One level file held as its object lines, in file order, for an editor to change and write
// back. The shipped levels keep one object per line between a first line `{ "objects": [` and
// a last `] }`; a line no edit touched is written back byte for byte, and a changed line is
// written in the same style (keys in their order, `"key": value`, `[0, 0.9, 12]`), so a diff
// of a saved level shows only what the designer changed.
class LevelDocument {
 public:
  using Json = nlohmann::ordered_json;

  // One object of the file: usually an instance of a template under the level's root.
  struct Line {
    Json json;         // every key of the object, in the file's order (template, id, name, parent, ...)
    std::string text;  // the line as read, without its indent and comma; empty once edited
  };

  // False with one line naming the file, the place and what was expected. The document is
  // left empty on failure.
  bool load(const std::string& path, std::string& error);
  // The same from text in hand; `fileName` is how errors and problems name the file.
  bool fromText(const std::string& text, const std::string& fileName, std::string& error);

  // The whole file: unchanged lines as read, changed ones written afresh.
  std::string text() const;

  size_t size() const { return lines_.size(); }
  const Line& line(size_t index) const { return lines_[index]; }
  const std::vector<Line>& lines() const { return lines_; }
  const std::string& fileName() const { return fileName_; }

  // The id of the level's root (the first object without a parent), "level" in shipped files.
  std::string rootId() const;

  // Edits, by whole lines: a line with its text (one taken out, put back by an undo) is
  // written as it was read; a line without is written afresh.
  void insert(size_t index, Line line);
  void erase(size_t index);
  void replace(size_t index, Line line);

  // One object written as the shipped files write it.
  static std::string write(const Json& object);

  // Reading the common keys of an object, with the loader's defaults.
  static fb::Vec3 position(const Json& object);
  static fb::Vec3 rotation(const Json& object);
  static void setVec3(Json& object, const char* key, fb::Vec3 value);
  // A number as a designer writes it: the shortest text that reads back the same float.
  static Json number(float value);

 private:
  std::vector<Line> lines_;
  std::string fileName_;
};
