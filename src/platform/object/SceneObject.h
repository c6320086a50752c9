#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/TypeKey.h"

namespace fb {

class Scene;

// A node of the scene graph: a name, a tag, a transform relative to its parent, a shown or
// hidden state, and the components it owns.
class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // Shown / hidden: its own state, and whether it and all its parents are shown.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool shown);
  bool isDestroyed() const { return destroyed_; }
  // Brought to life in its scene; an object built and never brought to life (a level an
  // editor only shows) has no creation calls and is shown by its own flag alone.
  bool live() const { return live_; }

  // Transform. Rotations as quaternions, or as Euler angles in degrees.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalEulerAngles(Vec3 degrees);
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  void setEulerAngles(Vec3 degrees);
  void setPositionAndRotation(Vec3 world, Quat rotation);

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  Mat4 localToWorld() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  // Grows whenever this transform or one of its parents' changes, so systems that mirror
  // transforms elsewhere can skip the ones that stayed put.
  uint64_t transformStamp() const;

  SceneObject* parent() const { return parent_; }
  // Keeps the world placement by default, as dragging in an editor would.
  void setParent(SceneObject* parent, bool keepWorld = true);
  const std::vector<SceneObject*>& children() const { return children_; }
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  SceneObject* findChild(std::string_view name) const;  // direct children; "a/b" walks a path
  bool isChildOf(const SceneObject& ancestor) const;

  // Components.
  template <class T>
  T* addComponent();
  Component* addComponent(std::unique_ptr<Component> c, const ComponentType* type = nullptr);
  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeHidden = false) const;
  template <class T>
  T* getComponentInParent() const;
  template <class T>
  void getComponents(std::vector<T*>& out) const;
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The components of exactly this registered type, for tools that read a scene by what its
  // types say of themselves rather than by C++ type.
  void getComponents(const ComponentType& type, std::vector<const Component*>& out) const;

 private:
  friend class Scene;
  void markTransformChanged();
  const ComponentType* registeredType(const void* key) const;
  void refreshActiveInHierarchy(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  uint64_t stamp_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true only once live in a scene
  bool live_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
};

template <class T>
T* SceneObject::addComponent() {
  auto c = std::make_unique<T>();
  c->moments_ = momentsOf<T>();
  return static_cast<T*>(addComponent(std::move(c), registeredType(typeKey<T>())));
}

template <class T>
T* SceneObject::getComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) return t;
  return nullptr;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeHidden) const {
  if (!includeHidden && !activeInHierarchy_ && live_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (SceneObject* c : children_)
    if (T* t = c->getComponentInChildren<T>(includeHidden)) return t;
  return nullptr;
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
void SceneObject::getComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) out.push_back(t);
}

template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeHidden) const {
  if (!includeHidden && !activeInHierarchy_ && live_) return;
  getComponents<T>(out);
  for (SceneObject* c : children_) c->getComponentsInChildren<T>(out, includeHidden);
}

}  // namespace fb
