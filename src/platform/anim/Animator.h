#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/FieldType.h"
#include "platform/object/Ref.h"

namespace fb {

// What a keyframe track drives.
enum class AnimProperty { Alpha, Scale, Position, Rotation, Colour };
std::span<const char* const> enumNames(AnimProperty);

// An hour: longer than any animation, short enough that times stay exact in a float.
constexpr double kMaxAnimSeconds = 3600.0;

struct AnimKey {
  float time = 0;
  Color value{0.0f};  // alpha uses x; scale, position and rotation (Euler degrees) x, y, z
  template <class B>
  static void reflect(B& b) {
    b.field("time", &AnimKey::time, FieldRange{0.0, kMaxAnimSeconds});
    b.field("value", &AnimKey::value, kAnyNumbers);
  }
};

// A property of this object, or of a child found by path, moved through keyframes.
struct AnimTrack {
  std::string target;  // child path ("" is the animator's own object)
  AnimProperty property = AnimProperty::Scale;
  std::vector<AnimKey> keys;
  template <class B>
  static void reflect(B& b) {
    b.field("target", &AnimTrack::target);
    b.field("property", &AnimTrack::property);
    b.field("keys", &AnimTrack::keys);
  }
};

enum class AnimCondition { IfTrue, IfFalse, Equals, NotEqual, Greater, Less };
std::span<const char* const> enumNames(AnimCondition);

// Leaves `from` (or any state, when `from` is empty) for `to` when the parameter meets the
// condition; with exitTime, only once the state has played to its end.
struct AnimTransition {
  std::string from;
  std::string to;
  std::string parameter;
  AnimCondition condition = AnimCondition::IfTrue;
  int value = 0;
  bool exitTime = false;
  template <class B>
  static void reflect(B& b) {
    b.field("from", &AnimTransition::from);
    b.field("to", &AnimTransition::to);
    b.field("parameter", &AnimTransition::parameter);
    b.field("condition", &AnimTransition::condition);
    b.field("value", &AnimTransition::value);
    b.field("exitTime", &AnimTransition::exitTime);
  }
};

struct AnimState {
  std::string name;
  float length = 1.0f;
  bool loop = false;
  std::vector<AnimTrack> tracks;
  template <class B>
  static void reflect(B& b) {
    b.field("name", &AnimState::name);
    b.field("length", &AnimState::length, FieldRange{0.0, kMaxAnimSeconds});
    b.field("loop", &AnimState::loop);
    b.field("tracks", &AnimState::tracks);
  }
};

struct AnimParameter {
  std::string name;
  bool isInteger = false;
  int defaultValue = 0;
  template <class B>
  static void reflect(B& b) {
    b.field("name", &AnimParameter::name);
    b.field("isInteger", &AnimParameter::isInteger);
    b.field("defaultValue", &AnimParameter::defaultValue);
  }
};

// An animation controller: named states with keyframe tracks, bool and integer parameters,
// and transitions on them. It advances after the per-frame calls, so game code reading an
// animated value in its per-frame call sees the previous frame's.
//
// The controller (parameters, states, transitions, default state) is read when the animator
// is created; `controller` names a shared file under data/ whose parts fill whichever of
// those fields the scene data left empty. A switched-off animator, or one on a hidden
// object, stays frozen where it was and carries on from there when shown again.
class Animator : public Component {
 public:
  static void describe(TypeBuilder<Animator>& type);
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;
  std::string controller;  // "animations/NAME.json", relative to the data folder; "" for none

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  void play(std::string_view state);
  const std::string& currentState() const;
  float stateTime() const { return stateTime_; }

  // Called by the animation system once a frame.
  void advance(float dt);

  void onCreate() override;
  void onShow() override;
  void onHide() override;

 private:
  // Where a track's values go, found when its state is entered.
  enum class Sink { None, Transform, Alpha, Colour };
  struct Binding {
    Ref<SceneObject> target;
    Ref<Component> component;
    Sink sink = Sink::None;
    const FieldInfo* field = nullptr;  // of the component
    const FieldInfo* inner = nullptr;  // of the struct the field holds, when the value is inside one
  };
  // A transition with its names looked up once.
  struct Link {
    int from = -1;  // -1: from any state
    int to = -1;
    int parameter = -1;  // -1: no condition
  };

  int findState(std::string_view name) const;
  int findParameter(std::string_view name) const;
  int addParameter(std::string_view name, bool isInteger);
  void syncValues();
  void setValue(std::string_view name, int value, bool isInteger);
  void loadController();
  // At load: the controller file is there, sound, inside the data folder, and fits with
  // what the scene data gives inline.
  std::string controllerProblem(std::string& place) const;
  void compileIfChanged();
  void compile();
  bool conditionHolds(const AnimTransition& transition, const Link& link) const;
  int nextState() const;
  void enter(int state);
  void enterDefault();
  void bind(int state);
  Binding bindTrack(const AnimTrack& track) const;
  void reportUnbound(int state, int track, const SceneObject* target);
  void apply();
  std::string displayName() const;

  std::vector<int> values_;
  std::vector<uint8_t> changed_;  // written with a new value since the last advance
  std::vector<Link> links_;
  std::vector<int> firstTrack_;  // per state: index of its first track among all tracks
  std::vector<uint8_t> reported_;
  std::vector<Binding> bindings_;
  size_t compiledStates_ = 0;
  size_t compiledTransitions_ = 0;
  int current_ = -1;
  float stateTime_ = 0;
  bool compiled_ = false;
  bool listed_ = false;
};

}  // namespace fb
