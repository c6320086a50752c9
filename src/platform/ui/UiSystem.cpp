#include "platform/ui/UiSystem.h"

#include <cmath>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/services/DataError.h"
#include "platform/ui/BuiltinPictures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace fb {

namespace {

// Sizes and places a widget tree from the top down, hidden parts too: game code may read
// where a hidden widget is (to spawn something on it) before it is shown.
void layOutTree(SceneObject& object, const RectTransform::Rect& parentRect) {
  if (object.isDestroyed()) return;
  RectTransform::Rect own;
  if (RectTransform* rt = object.getComponent<RectTransform>()) {
    rt->layOut(parentRect);
    // This rectangle is around the widget's own pivot, which is the space its children's positions
    // are in. With a parent 200 wide, anchors from 0 to 1, a sizeDelta of -20 and a pivot of 0.5,
    // it is 180 wide and starts at -90.
    own = rt->rectIn(parentRect);
  } else {
    own = RectTransform::inheritedRect(object, parentRect);
  }
  for (SceneObject* child : object.children()) layOutTree(*child, own);
}

void layOutCanvas(Canvas& canvas) {
  canvas.place();
  const RectTransform::Rect rect = canvas.localRect();
  for (SceneObject* child : canvas.object().children()) layOutTree(*child, rect);
}

// What a widget inherits from the tree above it, carried down a walk so that each object
// costs the same however deep it sits.
struct Place {
  Mat4 world{1.0f};  // to screen pixels
  RectTransform::Rect rect;
  float alpha = 1.0f;
  bool interactable = true;  // every group above is
  bool pressable = true;     // every group above lets presses through
};

// The starting values take in the groups through CanvasGroup's own lookups; below the canvas,
// childPlace() only has to add each object's own group.
Place canvasPlace(const Canvas& canvas) {
  const SceneObject& o = canvas.object();
  return Place{o.localToWorld(), canvas.localRect(), CanvasGroup::effectiveAlpha(o), CanvasGroup::allowsInteraction(o),
               CanvasGroup::allowsPresses(o)};
}

// Combines the parent's Place with this object's transform, groups and rectangle in one pass over
// its components. Nested fades multiply: a group at 0.5 inside another at 0.5 leaves 0.25. A
// disabled group changes nothing.
Place childPlace(const SceneObject& o, const Place& parent) {
  Place p = parent;
  p.world = parent.world * trs(o.localPosition(), o.localRotation(), o.localScale());
  const RectTransform* rt = nullptr;
  for (const auto& c : o.components()) {
    if (const auto* r = dynamic_cast<const RectTransform*>(c.get())) {
      rt = r;
    } else if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) {
      p.alpha *= clamp01(g->alpha);
      p.interactable = p.interactable && g->interactable;
      // A group that is not interactable stops presses as well, whereas blocksRaycasts alone stops
      // presses without changing the interactable flag used for the button's tint.
      p.pressable = p.pressable && g->interactable && g->blocksRaycasts;
    }
  }
  p.rect = rt ? rt->rectIn(parent.rect) : RectTransform::inheritedRect(o, parent.rect);
  return p;
}

void cornersOf(const Place& p, Vec2 (&corners)[4]) {
  const RectTransform::Rect& r = p.rect;
  const Vec2 local[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
  for (int i = 0; i < 4; ++i) {
    // The fourth component is 1 so that the matrix's translation applies; Color serves here as a
    // plain four-part vector.
    const Color w = p.world * Color(local[i], 0.0f, 1.0f);
    corners[i] = Vec2(w.x, w.y);
  }
}

// The result is upright even for a turned widget: a 100x100 square turned by 45 degrees gives a
// box about 141 on a side.
RectTransform::Rect screenRectAt(const Place& p) {
  Vec2 c[4];
  cornersOf(p, c);
  return RectTransform::bounds(c);
}

// Depth first over what is shown, parents before children, in sibling order.
template <class Visit>
void walkShown(SceneObject& object, const Place& parent, Visit& visit) {
  if (!object.activeInHierarchy() || object.isDestroyed()) return;
  const Place here = childPlace(object, parent);
  visit(object, here);
  for (SceneObject* child : object.children()) walkShown(*child, here, visit);
}

template <class Visit>
void walkCanvas(Canvas& canvas, Visit& visit) {
  const Place root = canvasPlace(canvas);
  // The canvas object is visited before its children, so components on it come first in the list,
  // behind the rest.
  visit(canvas.object(), root);
  for (SceneObject* child : canvas.object().children()) walkShown(*child, root, visit);
}

// A button with its own picture set not to catch the pointer lets presses through.
bool catchesPointer(const Button& button) {
  const Image* image = button.object().getComponent<Image>();
  return !image || !image->isActiveAndEnabled() || image->raycastTarget;
}

// A button smaller than a fingertip still catches a finger over a fingertip's box round its
// centre; its picture keeps its size.
RectTransform::Rect touchRect(const RectTransform::Rect& rect, float least) {
  RectTransform::Rect out = rect;
  if (out.width < least) {
    out.x -= (least - out.width) * 0.5f;
    out.width = least;
  }
  if (out.height < least) {
    out.y -= (least - out.height) * 0.5f;
    out.height = least;
  }
  return out;
}

bool onScreen(Vec2 p, const Input& input) {
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(input.screenWidth()) &&
         p.y <= static_cast<float>(input.screenHeight());
}

}  // namespace

UiSystem::UiSystem(Engine& engine)
    : engine_(engine), pictures_(engine.dataPath("pictures"), "data/pictures", &engine.log()) {
  // Added as fallbacks before a scene can ask for them, so a PNG of the same name can still take
  // over.
  addBuiltinPictures(pictures_);
  canvases_.reserve(8);
  ordered_.reserve(8);
  targets_.reserve(64);
}

UiSystem::~UiSystem() {
  // Clears the locator only if it is still this object, leaving one installed by someone else in
  // place.
  if (engine_.buttonLocator() == this) engine_.setButtonLocator(nullptr);
}

void UiSystem::canvasShown(Canvas& canvas) {
  // Showing a canvas twice keeps its first position, which decides between equal sorting orders.
  // One that was hidden and shown again goes to the end.
  for (const Ref<Canvas>& c : canvases_)
    if (c.get() == &canvas) return;
  canvases_.push_back(&canvas);
}

void UiSystem::canvasHidden(Canvas& canvas) {
  // References whose canvas is gone are swept out along with the hidden one.
  std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

// Root canvases by sortingOrder; equal orders keep the order they were shown in, which for
// a loaded scene is the file's.
void UiSystem::sortCanvases() const {
  ordered_.clear();
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.get();
    if (c && c->isActiveAndEnabled() && c->isRoot()) ordered_.push_back(c);
  }
  // An insertion sort with a strict comparison, so equal orders never pass each other: 2, 0, 2, 1
  // becomes 0, 1, 2, 2 with the first 2 still ahead of the second.
  for (size_t i = 1; i < ordered_.size(); ++i) {
    Canvas* c = ordered_[i];
    size_t j = i;
    for (; j > 0 && ordered_[j - 1]->sortingOrder > c->sortingOrder; --j) ordered_[j] = ordered_[j - 1];
    ordered_[j] = c;
  }
}

void UiSystem::layOutShown() const {
  sortCanvases();
  for (Canvas* c : ordered_) layOutCanvas(*c);
}

void UiSystem::layOut() { layOutShown(); }

void UiSystem::layOutScene(Scene& scene) {
  std::vector<Canvas*> all;
  scene.findComponents<Canvas>(all, true);
  for (Canvas* c : all)
    if (c->isRoot()) layOutCanvas(*c);
}

// Needs ordered_ to be fresh, so callers run sortCanvases() or layOutShown() first. The
// components' own enabled state is left to topmostTargetAt().
void UiSystem::collectTargets() const {
  targets_.clear();
  auto visit = [this](SceneObject& o, const Place& p) {
    for (const auto& c : o.components()) {
      auto* b = dynamic_cast<Button*>(c.get());
      auto* j = b ? nullptr : dynamic_cast<Joystick*>(c.get());
      if (b || j) targets_.push_back(Target{b, j, screenRectAt(p), p.pressable});
    }
  };
  for (Canvas* c : ordered_) walkCanvas(*c, visit);
}

int UiSystem::topmostTargetAt(Vec2 point) const {
  // A widget's own rectangle first; only then the fingertip boxes of small buttons, so that
  // a box reaching over a neighbour never takes a press the neighbour's picture got.
  const float least = engine_.input().minTouchSize();
  for (int pass = 0; pass < (least > 0.0f ? 2 : 1); ++pass) {
    for (int i = static_cast<int>(targets_.size()) - 1; i >= 0; --i) {
      const Target& t = targets_[static_cast<size_t>(i)];
      if (!t.pressable) continue;
      const bool inside = pass == 0 ? t.rect.contains(point) : t.button && touchRect(t.rect, least).contains(point);
      if (!inside) continue;
      if (t.button ? t.button->isActiveAndEnabled() && t.button->interactable && catchesPointer(*t.button)
                   : t.joystick->isActiveAndEnabled())
        return i;
    }
  }
  return -1;
}

void UiSystem::forEachShownButton(const ShownButtonVisit& visit) const {
  layOutShown();
  collectTargets();
  const Input& input = engine_.input();
  const float least = input.minTouchSize();
  for (int i = 0; i < static_cast<int>(targets_.size()); ++i) {
    const Button* b = targets_[static_cast<size_t>(i)].button;
    if (!b || !b->acceptsPresses() || !catchesPointer(*b)) continue;
    const RectTransform::Rect own = targets_[static_cast<size_t>(i)].rect;
    const Vec2 c = own.centre();
    if (!onScreen(c, input) || topmostTargetAt(c) != i) continue;
    const RectTransform::Rect hit = touchRect(own, least);
    visit(b->object().name(), hit.min(), hit.size());
  }
}

void UiSystem::afterInput(Engine& engine) {
  layOutShown();
  handlePointer(engine);
}

// Repeats the layout so that widgets changed since afterInput() are placed again.
void UiSystem::afterLateUpdate(Engine&) { layOutShown(); }

void UiSystem::handlePointer(Engine& engine) {
  const Input& input = engine.input();
  const Vec2 at = input.position();
  // A new press while one is still open means the pointer went up in between without the
  // release being seen: the open press ends where the pointer was last held.
  if (input.pressed()) {
    if (pressed_ || joystick_) release(lastHeld_);
    press(at);
  }
  if (Button* b = pressed_.get()) {
    if (!b->acceptsPresses()) {
      dropPress();
    } else {
      b->pressed_ =
          input.held() && touchRect(RectTransform::screenRectOf(b->object()), input.minTouchSize()).contains(at);
    }
  }
  if (Joystick* j = joystick_.get()) {
    if (!j->isActiveAndEnabled() || !CanvasGroup::allowsPresses(j->object())) {
      dropPress();
    } else if (input.held()) {
      j->drag(at);
    }
  }
  if (input.held()) lastHeld_ = at;
  if (input.released()) release(at);
}

void UiSystem::press(Vec2 point) {
  sortCanvases();
  collectTargets();
  const int hit = topmostTargetAt(point);
  if (hit < 0) return;
  const Target& t = targets_[static_cast<size_t>(hit)];
  if (t.button) {
    pressed_ = t.button;
  } else {
    joystick_ = t.joystick;
    t.joystick->grab();
    // Dragging at once gives axes from the press itself: 25 pixels right of the centre of a stick
    // 100 pixels wide, with handleRange 1 and no dead zone, gives 0.5 horizontally.
    t.joystick->drag(point);
  }
}

void UiSystem::release(Vec2 point) {
  Button* b = pressed_.get();
  Joystick* j = joystick_.get();
  pressed_ = nullptr;
  joystick_ = nullptr;
  if (j) j->release();
  if (!b) return;
  b->pressed_ = false;
  const RectTransform::Rect hit = touchRect(RectTransform::screenRectOf(b->object()), engine_.input().minTouchSize());
  if (b->acceptsPresses() && catchesPointer(*b) && hit.contains(point)) b->click();
}

// Ends the press without a click; a joystick goes back to zero axes.
void UiSystem::dropPress() {
  if (Button* b = pressed_.get()) b->pressed_ = false;
  if (Joystick* j = joystick_.get()) j->release();
  pressed_ = nullptr;
  joystick_ = nullptr;
}

bool UiSystem::shownButtonCentre(std::string_view objectName, Vec2& centre) const {
  layOutShown();
  collectTargets();
  const Input& input = engine_.input();
  // With several buttons of the same name, the frontmost one that can be pressed at its centre
  // wins. centre is left unchanged when none qualifies.
  for (int i = static_cast<int>(targets_.size()) - 1; i >= 0; --i) {
    const Button* b = targets_[static_cast<size_t>(i)].button;
    if (!b || b->object().name() != objectName || !b->acceptsPresses() || !catchesPointer(*b)) continue;
    const Vec2 c = targets_[static_cast<size_t>(i)].rect.centre();
    // A player could not press it there: off the screen, or under another button.
    if (!onScreen(c, input) || topmostTargetAt(c) != i) continue;
    centre = c;
    return true;
  }
  return false;
}

void UiSystem::sceneLoaded(Scene& scene) {
  layOutScene(scene);
  checkButtons(scene);
  preloadPictures(scene);
}

void UiSystem::sceneUnloading(Scene&) { dropPress(); }

// Every action of every button in the file must name a step its target has: a typo in a
// scene would otherwise make a button that silently does nothing.
void UiSystem::checkButtons(Scene& scene) {
  const std::string file = "data/scenes/" + scene.name() + ".json";
  const auto& objects = scene.objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    const auto& components = objects[i]->components();
    for (size_t k = 0; k < components.size(); ++k) {
      const auto* button = dynamic_cast<const Button*>(components[k].get());
      if (!button) continue;
      for (size_t a = 0; a < button->onClick.size(); ++a) {
        const std::string problem = Button::actionProblem(button->onClick[a]);
        if (problem.empty()) continue;
        engine_.reportFatal(DataError{file,
                                      "objects[" + std::to_string(i) + "].components[" + std::to_string(k) +
                                          "].onClick[" + std::to_string(a) + "]",
                                      problem}
                                .text());
        return;
      }
    }
  }
}

void UiSystem::preloadPictures(Scene& scene) {
  std::vector<Image*> images;
  scene.findComponents<Image>(images, true);
  for (Image* image : images) pictures_.prefetch(image->sprite);
  pictures_.prefetchFolder();
}

// Does not lay anything out: it uses the positions from the last layout. The order of out is back
// to front.
void UiSystem::collectDrawItems(std::vector<UiDrawItem>& out) {
  out.clear();
  sortCanvases();
  auto visit = [this, &out](SceneObject& o, const Place& p) {
    for (const auto& c : o.components()) {
      const auto* image = dynamic_cast<const Image*>(c.get());
      const auto* text = image ? nullptr : dynamic_cast<const Text*>(c.get());
      if ((image || text) && c->isActiveAndEnabled())
        addDrawItem(image, text, p.world, p.rect, p.alpha, p.interactable, out);
    }
  };
  for (Canvas* c : ordered_) walkCanvas(*c, visit);
}

void UiSystem::sliceOf(const Image& image, const Picture& picture, const Mat4& world, UiDrawItem& item) {
  const Vec4 border = image.sliceBorder(picture);
  if (border == Vec4(0.0f)) return;
  // Picture pixels count as reference pixels, as a picture at its native size does, then
  // the widget's own scale and the canvas's take them to the screen.
  const float sx = glm::length(Vec3(world[0])) * image.borderScale;
  const float sy = glm::length(Vec3(world[1])) * image.borderScale;
  item.slice = Vec4(border.x * sx, border.y * sy, border.z * sx, border.w * sy);
  const Vec2 size = picture.size();
  item.sliceUv = Vec4(border.x / size.x, border.y / size.y, border.z / size.x, border.w / size.y);
}

void UiSystem::addDrawItem(const Image* image, const Text* text, const Mat4& world, const RectTransform::Rect& rect,
                           float alpha, bool interactable, std::vector<UiDrawItem>& out) {
  if (text && text->text.empty()) return;
  Color color = image ? image->color : text->color;
  if (image) {
    if (const Button* button = image->object().getComponent<Button>()) color *= button->tintFor(interactable);
  }
  color.a *= alpha;
  if (!(color.a > 0.0f)) return;
  UiDrawItem item;
  item.image = image;
  item.text = text;
  item.color = color;
  cornersOf(Place{world, rect}, item.corners);
  item.rect = RectTransform::bounds(item.corners);
  if (image) {
    const Picture* picture = image->sprite.empty() ? nullptr : pictures_.find(image->sprite);
    item.rect = image->pictureRect(item.rect, pictures_);
    if (picture) sliceOf(*image, *picture, world, item);
  } else {
    const float scale = glm::length(Vec3(world[1]));
    item.fontSize = static_cast<float>(text->fontSize) * scale;
    item.outlineColor = text->outlineColor;
    item.outlineColor.a *= alpha;
    item.outlineWidth = text->outlineWidth * scale;
  }
  out.push_back(item);
}

}  // namespace fb
