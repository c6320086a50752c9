#pragma once
#include <array>
#include <vector>

#include "platform/math/Math.h"
#include "platform/mixer/AudioService.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace fb {
class Scene;
class SceneObject;
}  // namespace fb

// What the hazards near the runner sound like: a sliding box scrapes, a lava block simmers
// until it is frozen solid, a rotating bar whooshes at each half turn. Only what is within
// hearing of the runner plays, and only the nearest few loops, so the track never turns
// into a wall of noise; each sound is placed where its hazard is. It plays while a run is in
// play and falls silent otherwise.
class WorldSounds : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<WorldSounds>& type);
  // So far along the track from the runner a hazard is heard; the rest is silent.
  static constexpr float kHearing = 18.0f;
  static constexpr int kLavaLoops = 2;

  WorldSounds();
  void onUpdate() override;
  void onDestroy() override;
  // Before the run's last trace line, which the end of a loop must not follow.
  void onQuit() override;

 private:
  // Once a frame while a level is in play; `runner` is where the runner is.
  void update(fb::AudioService& audio, fb::Scene& scene, fb::Vec3 runner, float dt);
  // Ends every loop (the level is over or going).
  void stopAll(fb::AudioService& audio);
  struct Tracked {
    fb::Ref<fb::SceneObject> object;
    fb::Vec3 last{0.0f};
    float turned = 0.0f;  // bars: degrees turned since the last whoosh
    float angle = 0.0f;
  };
  struct Loop {
    fb::Ref<fb::SceneObject> object;
    fb::SoundHandle sound;
  };
  void gather(fb::Scene& scene);
  void updateBoxes(fb::AudioService& audio, fb::Vec3 runner, float dt);
  void updateLava(fb::AudioService& audio, fb::Vec3 runner);
  void updateBars(fb::AudioService& audio, fb::Vec3 runner);
  static void hold(fb::AudioService& audio, Loop& loop, const char* sound, fb::SceneObject* at, float gain);

  std::vector<Tracked> boxes_;
  std::vector<Tracked> lava_;
  std::vector<Tracked> bars_;
  Loop scrape_;
  std::array<Loop, kLavaLoops> bubbling_{};
  float sinceGather_ = 1e9f;
};
