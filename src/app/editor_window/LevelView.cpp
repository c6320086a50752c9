/*
 * Builds a level document into a scene and keeps, by document line, the built object and a
 * world-space box round its drawn meshes. rebuild fills both lists side by side, boundsOf measures
 * an object with its descendants, and hit tests a ray against one box. The object pointers are
 * borrowed from the built scene, so rebuild forgets the old ones before it starts a new scene.
 */
#include "app/editor_window/LevelView.h"

#include <algorithm>
#include <limits>

#include "platform/data/SceneData.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "tools/editor/LevelDocument.h"

namespace {

// A piece too thin to catch the mouse (a flat puddle, a line on the ground) is caught over
// this much height.
constexpr float kMinPickHeight = 0.3f;

}  // namespace

bool LevelView::rebuild(const LevelDocument& document, std::string& error) {
  forget();
  fb::Scene& scene = engine_.startEmptyScene("Editor");
  auto data = fb::SceneData::parseText(document.text(), document.fileName(), error);
  std::vector<fb::SceneObject*> roots;
  if (!data || !data->build(engine_, scene, roots, error)) return false;
  // A document that yields no objects still counts as built, but root_ stays null and both lists
  // stay empty.
  if (roots.empty()) return true;
  // The root's children stand in the file's order: the n-th line naming the root as its
  // parent is its n-th child.
  const fb::SceneObject& root = *roots[0];
  root_ = &root;
  const std::string rootId = document.rootId();
  objects_.assign(document.size(), nullptr);
  boxes_.assign(document.size(), Box{});
  size_t child = 0;
  for (size_t i = 0; i < document.size(); ++i) {
    const LevelDocument::Json& json = document.line(i).json;
    const auto parent = json.find("parent");
    if (parent == json.end() || !parent->is_string() || parent->get<std::string>() != rootId) continue;
    const fb::SceneObject* object = root.child(child++);
    if (object == nullptr) break;
    objects_[i] = object;
    boxes_[i] = boundsOf(*object);
    if (!boxes_[i].empty) farthestZ_ = std::max(farthestZ_, boxes_[i].max.z);
  }
  return true;
}

void LevelView::forget() {
  root_ = nullptr;
  objects_.clear();
  boxes_.clear();
  farthestZ_ = 0.0f;
}

const fb::SceneObject* LevelView::objectOf(size_t line) const {
  return line < objects_.size() ? objects_[line] : nullptr;
}

const LevelView::Box& LevelView::boxOf(size_t line) const {
  // Static, so that the reference returned for a line out of range stays valid.
  static const Box none;
  return line < boxes_.size() ? boxes_[line] : none;
}

LevelView::Box LevelView::boundsOf(const fb::SceneObject& object) {
  Box box;
  addBounds(object, box);
  // Grows upward from the bottom: a piece from y 0 to 0.02 is caught up to 0.3.
  if (!box.empty && box.max.y - box.min.y < kMinPickHeight) box.max.y = box.min.y + kMinPickHeight;
  return box;
}

// Only what is drawn counts: a piece's hidden parts (a hint, the barrier it raises later)
// would make it catch clicks far from where it shows.
void LevelView::addBounds(const fb::SceneObject& object, Box& box) {
  // An inactive object drops its whole subtree, whereas a disabled mesh renderer drops only its
  // own mesh.
  if (!object.activeSelf() || object.isDestroyed()) return;
  if (const fb::MeshRenderer* mesh = object.getComponent<fb::MeshRenderer>(); mesh != nullptr && mesh->enabled()) {
    const fb::Vec3 half = fb::primitiveHalfExtents(mesh->mesh);
    const fb::Mat4 world = object.localToWorld();
    // The bits of corner choose the signs, so 5 is (+x, -y, +z). All eight are transformed because
    // a rotation can make any of them the extreme.
    for (int corner = 0; corner < 8; ++corner) {
      const fb::Vec3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                           (corner & 4) ? half.z : -half.z);
      const fb::Vec3 p = fb::Vec3(world * glm::vec4(local, 1.0f));
      box.min = box.empty ? p : glm::min(box.min, p);
      box.max = box.empty ? p : glm::max(box.max, p);
      box.empty = false;
    }
  }
  for (const fb::SceneObject* child : object.children()) addBounds(*child, box);
}

// Narrows, axis by axis, the stretch of the ray that lies between the box's faces. From z -5 along
// +z, a box from z 0 to 2 gives 5 to 7, so the hit is 5. A start inside gives 0, and a box behind
// gives none. The result counts in lengths of direction.
std::optional<float> LevelView::hit(const Box& box, fb::Vec3 origin, fb::Vec3 direction) {
  if (box.empty) return std::nullopt;
  float near = 0.0f;
  float far = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this pair of faces would divide by almost zero; it misses unless it starts
    // between them.
    if (std::fabs(direction[axis]) < 1e-8f) {
      if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis]) return std::nullopt;
      continue;
    }
    float a = (box.min[axis] - origin[axis]) / direction[axis];
    float b = (box.max[axis] - origin[axis]) / direction[axis];
    if (a > b) std::swap(a, b);
    near = std::max(near, a);
    far = std::min(far, b);
    if (near > far) return std::nullopt;
  }
  return near;
}
