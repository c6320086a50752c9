#pragma once
#include <string>
#include <unordered_map>

namespace fb {

class SceneObject;

// The objects of one built file by their ids, as references and parents name them. The
// objects of an instance appear under the instance's id: "INSTANCE/INNER". The pointers live
// as long as the objects of the file they were built from.
using ObjectIds = std::unordered_map<std::string, SceneObject*>;

}  // namespace fb
