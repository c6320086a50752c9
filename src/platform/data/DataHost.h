#pragma once
#include <cstdint>
#include <string>

#include "platform/data/ObjectIds.h"
#include "platform/object/Prefab.h"

namespace fb {

class ButtonLocator;
class Input;
class TypeRegistry;

// What the data layer needs of the application that loads and replays data: the registry
// of component types, the templates files name, and the input that scripts drive. The
// engine is the one host; the interface keeps the data layer below the frame loop.
class DataHost {
 public:
  virtual TypeRegistry& types() = 0;
  // A template file (relative to the data folder), loaded once; empty with the reason.
  virtual Prefab loadPrefab(const std::string& path, std::string& error) = 0;
  // The same, with the ids of its objects, for an instance that refers into the copy.
  virtual Prefab loadTemplateFile(const std::string& path, const ObjectIds*& ids, std::string& error) = 0;
  // A mistake of a data file, as one line of its own file, noted by the loader as it meets
  // it and going on: a check or a reload then shows every mistake, each once.
  virtual void noteDataError(const std::string& line) = 0;
  // The template at path failed on mistakes inside it, which its own lines noted, rather
  // than on being asked for (a file that cannot be opened, a cycle, nesting too deep): the
  // file that names it then adds no line of its own.
  virtual bool failedOnItsOwn(const std::string& path) const = 0;
  virtual Input& input() = 0;
  virtual ButtonLocator* buttonLocator() const = 0;
  virtual void quit() = 0;
  // Bad data or a lost output met while running: the run stops with this one line.
  virtual void reportFatal(std::string message) = 0;
  virtual int64_t frameIndex() const = 0;

 protected:
  ~DataHost() = default;
};

}  // namespace fb
