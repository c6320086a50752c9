/*
 * Plays keyframed states on scene objects, one step per advance(). On creation the shared
 * controller fills the empty parts, the result is checked, and compile() turns names into indices,
 * with links_ parallel to transitions and values_ and changed_ parallel to parameters. Each
 * advance() takes at most one transition, moves the state's time on and writes the sampled tracks
 * through bindings_. Entering a state rebuilds bindings_, one entry per track in the same order,
 * so that list is valid for the current state alone.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <array>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"

namespace fb {

// The names stand in the order of the enumerators; the data spelling "Color" belongs to
// AnimProperty::Colour.
std::span<const char* const> enumNames(AnimProperty) {
  static constexpr std::array<const char*, 5> kNames = {"Alpha", "Scale", "Position", "Rotation", "Color"};
  return kNames;
}

std::span<const char* const> enumNames(AnimCondition) {
  static constexpr std::array<const char*, 6> kNames = {"IfTrue", "IfFalse", "Equals", "NotEqual", "Greater", "Less"};
  return kNames;
}

namespace {

// currentState() returns a reference, so the answer for "no state" needs a string that outlives
// the call.
const std::string kNoState;

// Linear between keys; held at the first value before the first key and at the last after.
Color sample(const std::vector<AnimKey>& keys, float t) {
  // Needs at least one key, which apply() makes sure of, and keys in ascending time. With keys at
  // 0 and 2 valued 10 and 20, t = 0.5 gives the fraction 0.25 and the value 12.5.
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimKey& b = keys[i];
    // Passing over a key at exactly t lets the later of two keys at the same time win, which makes
    // a clean jump possible after the first key.
    if (t >= b.time) continue;
    const AnimKey& a = keys[i - 1];
    const float span = b.time - a.time;
    return span > 0.0f ? lerp(a.value, b.value, (t - a.time) / span) : b.value;
  }
  return keys.back().value;
}

// Writes only what differs, so a pose at rest does not mark the transform as moved each frame.
void writeTransform(SceneObject& target, AnimProperty property, Vec3 v) {
  switch (property) {
    case AnimProperty::Scale:
      if (target.localScale() != v) target.setLocalScale(v);
      break;
    case AnimProperty::Position:
      if (target.localPosition() != v) target.setLocalPosition(v);
      break;
    case AnimProperty::Rotation: {
      // Keys are blended as Euler angles before this conversion, so a track from 0 to 360 degrees
      // passes through 180 and makes a full turn instead of standing still.
      const Quat q = glm::normalize(fromEulerDegrees(v));
      if (target.localRotation() != q) target.setLocalRotation(q);
      break;
    }
    default:
      break;
  }
}

// A colour track replaces all four parts, alpha included. When an alpha and a colour track drive
// the same field, the one later in the state's list decides the alpha.
void writeColour(Color& colour, AnimProperty property, Color value) {
  if (property == AnimProperty::Alpha)
    colour.a = value.x;
  else
    colour = value;
}

}  // namespace

// ---- parameters ----------------------------------------------------------------------

int Animator::findParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Appending leaves the parameter indices already held in links_ valid. The value arrays do not
// grow here, so syncValues() must run before the new index is used on them.
int Animator::addParameter(std::string_view name, bool isInteger) {
  AnimParameter p;
  p.name = std::string(name);
  p.isInteger = isInteger;
  parameters.push_back(std::move(p));
  return static_cast<int>(parameters.size()) - 1;
}

// Extends the value arrays to the length of parameters and leaves existing values alone: with two
// values and three parameters, only index 2 takes its default.
void Animator::syncValues() {
  while (values_.size() < parameters.size()) {
    values_.push_back(parameters[values_.size()].defaultValue);
    changed_.push_back(0);
  }
}

void Animator::setValue(std::string_view name, int value, bool isInteger) {
  int i = findParameter(name);
  // Game code never fails on a parameter the data forgot: it comes into being here.
  if (i < 0) i = addParameter(name, isInteger);
  // The arrays may still be short, either from the parameter just added or because compile() has
  // not run yet.
  syncValues();
  // Writing the same value again sets no mark, so game code may repeat a setBool each frame
  // without restarting a state through an any-state transition. A value that goes from 0 to 1 and
  // back between two advances stays marked.
  if (values_[i] == value) return;
  values_[i] = value;
  changed_[i] = 1;
}

void Animator::setBool(std::string_view name, bool value) { setValue(name, value ? 1 : 0, false); }
void Animator::setInteger(std::string_view name, int value) { setValue(name, value, true); }

int Animator::getInteger(std::string_view name) const {
  const int i = findParameter(name);
  if (i < 0) return 0;
  // A const read cannot extend values_, so a parameter without a slot yet answers with the default
  // it would receive.
  return static_cast<size_t>(i) < values_.size() ? values_[i] : parameters[i].defaultValue;
}

bool Animator::getBool(std::string_view name) const { return getInteger(name) != 0; }

// ---- states --------------------------------------------------------------------------

int Animator::findState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& Animator::currentState() const {
  // The upper bound matters because states is public and may have shrunk since current_ was set;
  // compile() calls this before it has looked the index up again.
  return current_ >= 0 && static_cast<size_t>(current_) < states.size() ? states[current_].name : kNoState;
}

void Animator::play(std::string_view state) {
  // enter() relies on firstTrack_ and reported_ matching the present states, so a changed list is
  // compiled before the lookup.
  compileIfChanged();
  const int i = findState(state);
  if (i < 0) {
    engine().log().error(DataError{displayName(), "", "no state \"" + std::string(state) + "\" to play"});
    return;
  }
  // Playing the state already current restarts it from time 0. No pose is written until the next
  // advance().
  enter(i);
}

void Animator::enter(int state) {
  current_ = state;
  stateTime_ = 0.0f;
  bind(state);
}

// ---- creation ------------------------------------------------------------------------

std::string Animator::displayName() const {
  std::string path = object().name();
  for (const SceneObject* p = object().parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return "Animator on \"" + path + "\" in scene \"" + scene().name() + "\"";
}

void Animator::loadController() {
  if (controller.empty()) return;
  AnimationSystem* system = scene().engine().system<AnimationSystem>();
  // The parts are copied from the shared controller below, so a parameter added later by name
  // stays with this animator.
  const AnimatorController* shared = system ? system->controller(scene().engine(), controller) : nullptr;
  if (!shared) return;
  // What the scene data gave inline wins over the shared file, part by part.
  if (parameters.empty()) parameters = shared->parameters;
  if (states.empty()) states = shared->states;
  if (transitions.empty()) transitions = shared->transitions;
  if (defaultState.empty()) defaultState = shared->defaultState;
}

// Returns an empty string when nothing is wrong, and changes none of the animator's fields. The
// place is set only when the file itself fails to load.
std::string Animator::controllerProblem(std::string& place) const {
  const AnimatorController* shared = nullptr;
  if (!controller.empty()) {
    AnimationSystem* system = scene().engine().system<AnimationSystem>();
    if (!system) return {};
    std::string error;
    shared = system->load(scene().engine(), controller, error);
    if (!shared) {
      place = "controller";
      return error;
    }
  }
  // What onCreate will find once the shared file has filled the empty parts.
  const bool fill = shared != nullptr;
  // The mixture is checked as a whole: inline states with no inline parameters are tested against
  // the shared file's parameters.
  return AnimatorController::firstError(parameters.empty() && fill ? shared->parameters : parameters,
                                        states.empty() && fill ? shared->states : states,
                                        transitions.empty() && fill ? shared->transitions : transitions,
                                        defaultState.empty() && fill ? shared->defaultState : defaultState);
}

void Animator::onCreate() {
  loadController();
  const std::string fault = AnimatorController::firstError(parameters, states, transitions, defaultState);
  if (!fault.empty()) {
    // The run stops on it, and its end prints it: logging it too would say it twice.
    scene().engine().reportFatal(DataError{displayName(), "", fault});
  }
  // Must follow loadController(), since it resolves the names that the filled parts contain. It
  // also enters the default state unless a state is already current.
  compile();
}

void Animator::enterDefault() {
  if (states.empty()) return;
  const int first = findState(defaultState);
  // A default name that matches no state falls back to the first one. With no states at all,
  // current_ stays as it is.
  enter(first >= 0 ? first : 0);
}

void Animator::compileIfChanged() {
  if (!compiled_ || states.size() != compiledStates_ || transitions.size() != compiledTransitions_) compile();
}

void Animator::compile() {
  // The state is remembered by name because its index may shift: inserting a state before index 1
  // moves that one to 2.
  const std::string keep = currentState();
  links_.clear();
  for (const AnimTransition& t : transitions) {
    Link link;
    link.from = t.from.empty() ? -1 : findState(t.from);
    link.to = findState(t.to);
    if (!t.parameter.empty()) {
      link.parameter = findParameter(t.parameter);
      // A parameter created here is an integer when its condition compares numbers; this relies on
      // IfTrue and IfFalse coming first in the enum.
      if (link.parameter < 0) link.parameter = addParameter(t.parameter, t.condition > AnimCondition::IfFalse);
    }
    // A transition from a state that does not exist can never fire.
    if (!t.from.empty() && link.from < 0) link.to = -1;
    // Dead transitions get a link too, because nextState() pairs links_[i] with transitions[i].
    // Their target is -1, as a source of -1 alone would read as "any state".
    links_.push_back(link);
  }
  syncValues();
  firstTrack_.clear();
  size_t tracks = 0, widest = 0;
  for (const AnimState& s : states) {
    // States with 2, 3 and 1 tracks start at 0, 2 and 5, so track 1 of state 1 has the flat index
    // 3 in reported_.
    firstTrack_.push_back(static_cast<int>(tracks));
    tracks += s.tracks.size();
    widest = std::max(widest, s.tracks.size());
  }
  reported_.assign(tracks, 0);
  // Entering a state rebinds its tracks; reserving now keeps that free of allocations.
  bindings_.reserve(widest);
  compiledStates_ = states.size();
  compiledTransitions_ = transitions.size();
  compiled_ = true;
  // A state that survived is only bound again, so its time runs on; one that is gone gives way to
  // the default state.
  current_ = keep.empty() ? -1 : findState(keep);
  if (current_ >= 0)
    bind(current_);
  else
    enterDefault();
}

// ---- binding -------------------------------------------------------------------------

void Animator::reportUnbound(int state, int track, const SceneObject* target) {
  const int flat = firstTrack_[state] + track;
  if (reported_[flat]) return;
  reported_[flat] = 1;
  const AnimTrack& t = states[state].tracks[track];
  const std::string place = "state \"" + states[state].name + "\" track " + std::to_string(track);
  const std::string what = !target ? "no child \"" + t.target + "\""
                                   : "\"" + target->name() + "\" has no Image, Text or MeshRenderer" +
                                         (t.property == AnimProperty::Alpha ? " nor a CanvasGroup" : "");
  engine().log().error(DataError{displayName(), place, what});
}

namespace {

// A field of the given kind and name in a component type's description.
const FieldInfo* describedField(const std::vector<FieldInfo>& fields, const char* name, FieldKind kind) {
  for (const FieldInfo& f : fields)
    if (f.name == name && f.type->kind == kind) return &f;
  return nullptr;
}

}  // namespace

// Tracks reach the properties they drive through the components' field descriptions, so
// animation knows no widget or renderer: an alpha track drives a float field "alpha" (a
// group's opacity) where there is one; colour and alpha tracks drive a colour field
// "color" (an image, a label), else the "color" of a "material" (a mesh). The first
// component of the object that has one is the one driven.
Animator::Binding Animator::bindTrack(const AnimTrack& track) const {
  Binding b;
  SceneObject* target = track.target.empty() ? &object() : object().findChild(track.target);
  // The untouched binding has Sink::None, which bind() reports and apply() skips.
  if (!target) return b;
  b.target = target;
  if (track.property == AnimProperty::Scale || track.property == AnimProperty::Position ||
      track.property == AnimProperty::Rotation) {
    b.sink = Sink::Transform;
    return b;
  }
  auto bindTo = [&b](Component* c, Sink sink, const FieldInfo* field, const FieldInfo* inner) {
    b.component = c;
    b.sink = sink;
    b.field = field;
    b.inner = inner;
  };
  const auto& components = target->components();
  // A float "alpha" on any component beats a colour on an earlier one. Without such a field, an
  // alpha track goes on to the colour searches below.
  if (track.property == AnimProperty::Alpha) {
    for (const auto& c : components)
      if (const FieldInfo* f = c->type() ? describedField(c->type()->fields, "alpha", FieldKind::Float) : nullptr) {
        bindTo(c.get(), Sink::Alpha, f, nullptr);
        return b;
      }
  }
  for (const auto& c : components)
    if (const FieldInfo* f = c->type() ? describedField(c->type()->fields, "color", FieldKind::Colour) : nullptr) {
      bindTo(c.get(), Sink::Colour, f, nullptr);
      return b;
    }
  // Here the value lies two steps deep: field leads to the struct in the component, inner to the
  // colour within that struct.
  for (const auto& c : components) {
    const FieldInfo* material = c->type() ? describedField(c->type()->fields, "material", FieldKind::Struct) : nullptr;
    if (!material) continue;
    if (const FieldInfo* f = describedField(*material->type->fields, "color", FieldKind::Colour)) {
      bindTo(c.get(), Sink::Colour, material, f);
      return b;
    }
  }
  return b;
}

void Animator::bind(int state) {
  bindings_.clear();
  const std::vector<AnimTrack>& tracks = states[state].tracks;
  for (size_t i = 0; i < tracks.size(); ++i) {
    // A failed binding is stored as well, since apply() matches bindings and tracks by index.
    bindings_.push_back(bindTrack(tracks[i]));
    if (bindings_.back().sink == Sink::None) reportUnbound(state, static_cast<int>(i), bindings_.back().target.get());
  }
}

// ---- advancing -----------------------------------------------------------------------

bool Animator::conditionHolds(const AnimTransition& t, const Link& link) const {
  // The time is tested before this frame's step is added. With length 1, a state at 0.95 stays for
  // a step of 0.1 and may leave in the next advance, at 1.05. Looping states count on past their
  // length, so they pass this test too.
  if (t.exitTime && stateTime_ < states[current_].length) return false;
  if (link.parameter < 0) return true;
  const int v = values_[link.parameter];
  switch (t.condition) {
    case AnimCondition::IfTrue:
      return v != 0;
    case AnimCondition::IfFalse:
      return v == 0;
    case AnimCondition::Equals:
      return v == t.value;
    case AnimCondition::NotEqual:
      return v != t.value;
    case AnimCondition::Greater:
      return v > t.value;
    case AnimCondition::Less:
      return v < t.value;
  }
  return false;
}

// The first transition in list order that holds wins, so order in the data is priority. Returns -1
// to stay.
int Animator::nextState() const {
  for (size_t i = 0; i < links_.size(); ++i) {
    const Link& link = links_[i];
    if (link.to < 0) continue;
    if (link.from >= 0 && link.from != current_) continue;
    // Any-state transitions would otherwise restart the state they lead to every frame.
    if (link.from < 0 && link.to == current_ && (link.parameter < 0 || !changed_[link.parameter])) continue;
    if (conditionHolds(transitions[i], link)) return link.to;
  }
  return -1;
}

void Animator::advance(float dt) {
  compileIfChanged();
  if (current_ >= 0) {
    const int next = nextState();
    if (next >= 0) enter(next);
    // Added after a transition as well, so a newly entered state first shows its pose at dt, not
    // at 0.
    stateTime_ += dt;
    apply();
  }
  // Cleared only after nextState() has read the marks, so each change counts for one advance.
  std::fill(changed_.begin(), changed_.end(), 0);
}

void Animator::apply() {
  const AnimState& state = states[current_];
  // Without looping, the time runs past the length and sample() holds the last key's value.
  const float t = state.loop ? repeat(stateTime_, state.length) : stateTime_;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const Binding& b = bindings_[i];
    const AnimTrack& track = state.tracks[i];
    if (b.sink == Sink::None || track.keys.empty()) continue;
    SceneObject* target = b.target.get();
    // The binding dates from when the state was entered, so target and component are checked again
    // on each write.
    if (!target) continue;
    const Color v = sample(track.keys, t);
    if (b.sink == Sink::Transform) {
      writeTransform(*target, track.property, Vec3(v));
      continue;
    }
    Component* c = b.component.get();
    if (!c) continue;
    // From the component's own address to the field, then into the struct if there is one. The
    // casts below hold because bindTrack() accepted only fields of the matching kind.
    void* value = b.field->address(c->type()->self(c));
    if (b.inner) value = b.inner->address(value);
    if (b.sink == Sink::Alpha)
      *static_cast<float*>(value) = v.x;
    else
      writeColour(*static_cast<Color*>(value), track.property, v);
  }
}

// ---- joining the frame ---------------------------------------------------------------

void Animator::onShow() {
  // listed_ pairs each add with one remove, and stays false when there is no animation system to
  // join.
  if (listed_) return;
  if (AnimationSystem* system = scene().engine().system<AnimationSystem>()) {
    system->add(*this);
    listed_ = true;
  }
}

void Animator::onHide() {
  if (!listed_) return;
  if (AnimationSystem* system = scene().engine().system<AnimationSystem>()) system->remove(*this);
  listed_ = false;
}

void Animator::describe(TypeBuilder<Animator>& type) {
  type.name("Animator")
      .field("parameters", &Animator::parameters)
      .field("states", &Animator::states)
      .field("transitions", &Animator::transitions)
      .field("defaultState", &Animator::defaultState)
      .field("controller", &Animator::controller)
      .loadCheck(&Animator::controllerProblem);
}

}  // namespace fb
