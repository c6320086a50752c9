/*
 * Holds one object's place in the tree, its local transform and its components. World values are
 * not cached: they are worked out on request by walking up parent_. Changes to visibility, parent
 * or components are recorded here first and then reported to the scene, which makes the resulting
 * calls for live objects. Transform writes take a fresh stamp, so a reader can compare stamps to
 * notice a move.
 */
#include "platform/object/SceneObject.h"

#include <algorithm>

#include "platform/object/Scene.h"
#include "platform/object/SceneHost.h"
#include "platform/object/TypeRegistry.h"

namespace fb {

namespace {
// One counter serves all objects, so a later change anywhere has a higher stamp than every earlier
// one.
uint64_t nextStamp() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  stamp_ = nextStamp();
}

SceneObject::~SceneObject() = default;

// Matches the exact type by address and appends to out without clearing it.
void SceneObject::getComponents(const ComponentType& type, std::vector<const Component*>& out) const {
  for (const auto& c : components_)
    if (c->type_ == &type && !c->dead_) out.push_back(c.get());
}

void SceneObject::setActive(bool shown) {
  if (activeSelf_ == shown) return;
  activeSelf_ = shown;
  // Before the object is live only the switch is stored; bringToLife reads it later.
  if (live_ && !destroyed_) scene_->activeChanged(*this);
}

// The parent's value must already be up to date, so callers refresh from the top down.
void SceneObject::refreshActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_ && live_ && !destroyed_;
}

void SceneObject::markTransformChanged() { stamp_ = nextStamp(); }

// The newest stamp up the chain wins, so moving a parent need not touch its children: own 5 and
// parent 9 give 9.
uint64_t SceneObject::transformStamp() const {
  uint64_t s = stamp_;
  for (const SceneObject* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
  return s;
}

void SceneObject::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markTransformChanged();
}
void SceneObject::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  markTransformChanged();
}
void SceneObject::setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEulerDegrees(degrees)); }
void SceneObject::setLocalScale(Vec3 s) {
  localScale_ = s;
  markTransformChanged();
}

Mat4 SceneObject::localToWorld() const {
  Mat4 m = trs(localPosition_, localRotation_, localScale_);
  // Each parent multiplies from the left, so a point passes through the innermost transform first.
  for (const SceneObject* p = parent_; p; p = p->parent_)
    m = trs(p->localPosition_, p->localRotation_, p->localScale_) * m;
  return m;
}

Vec3 SceneObject::position() const {
  if (!parent_) return localPosition_;
  return parent_->transformPoint(localPosition_);
}

Quat SceneObject::rotation() const {
  Quat q = localRotation_;
  for (const SceneObject* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

Vec3 SceneObject::eulerAngles() const { return toEulerDegrees(rotation()); }

// Multiplies per axis and ignores rotation, so it is approximate when a rotated child sits under
// an unevenly scaled parent.
Vec3 SceneObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

// Each level scales, rotates, then shifts: with scale 2, no rotation and position (1,0,0), the
// point (3,0,0) becomes (7,0,0).
Vec3 SceneObject::transformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const SceneObject* o = this; o; o = o->parent_)
    p = o->localPosition_ + rotate(o->localRotation_, o->localScale_ * p);
  return p;
}

// Needs an invertible matrix, hence no zero scale along the chain. The 1 as fourth component makes
// the translation count.
Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
  Mat4 inv = glm::inverse(localToWorld());
  return Vec3(inv * Color(world, 1.0f));
}

void SceneObject::setPosition(Vec3 world) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world); }

void SceneObject::setRotation(Quat world) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void SceneObject::setEulerAngles(Vec3 degrees) { setRotation(fromEulerDegrees(degrees)); }

void SceneObject::setPositionAndRotation(Vec3 world, Quat rotation) {
  setPosition(world);
  setRotation(rotation);
}

Vec3 SceneObject::forward() const { return rotate(rotation(), Vec3(0, 0, 1)); }
Vec3 SceneObject::right() const { return rotate(rotation(), Vec3(1, 0, 0)); }
Vec3 SceneObject::up() const { return rotate(rotation(), Vec3(0, 1, 0)); }

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // World values are read before relinking, because they are computed through parent_.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPos) : worldPos;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // World scale 6 under parent scale 2 gives local 3; an axis where the parent has 0 keeps the
    // world value to avoid dividing by zero.
    localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
  }
  // Needed even when the local values stay the same, since the new chain alone could yield an
  // older stamp.
  markTransformChanged();
  if (live_ && !destroyed_) scene_->activeChanged(*this);
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

// Takes a path such as a/b, one name per level. If one child named a has no b, the next sibling of
// that name is tried.
SceneObject* SceneObject::findChild(std::string_view name) const {
  size_t slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  for (SceneObject* c : children_) {
    if (c->name_ != head) continue;
    if (slash == std::string_view::npos) return c;
    if (SceneObject* deeper = c->findChild(name.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

Component* SceneObject::addComponent(std::unique_ptr<Component> c, const ComponentType* type) {
  Component* raw = c.get();
  raw->object_ = this;
  if (type) {
    raw->type_ = type;
    raw->moments_ = type->moments;
  }
  components_.push_back(std::move(c));
  // Comes last because it may run onCreate and onShow at once, and those need the owner, type and
  // list entry in place.
  scene_->componentAdded(*raw);
  return raw;
}

}  // namespace fb

namespace fb {
const ComponentType* SceneObject::registeredType(const void* key) const {
  return scene_->host().types().findByKey(key);
}
}  // namespace fb
