/*
 * Turns the motion and state of nearby hazards into sound, frame by frame. About once a second
 * gather refreshes the three lists of tracked objects, and the update functions compare each
 * object with what was stored the frame before. Scrapes and bubbles are loops that hold starts,
 * moves and fades, while whooshes are single sounds. Leaving play, destruction and quitting all go
 * through stopAll, which clears the loops but keeps the tracked lists.
 */
#include "level_objects/WorldSounds.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "level_objects/Box_Target.h"
#include "level_objects/Lava_Cube.h"
#include "level_objects/Rot.h"
#include "platform/loop/GameContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeBuilder.h"
#include "player/Player.h"

namespace {

// Hazards can appear with a level's objects; looking again now and then finds them.
constexpr float kGatherEvery = 1.0f;
// The cap applies to each list on its own; hazards found beyond it wait until a tracked one is
// destroyed.
constexpr int kMostTracked = 96;
// A box moving sideways faster than this is sliding.
constexpr float kSlidingSpeed = 0.3f;
constexpr float kLoopFade = 0.08f;
constexpr float kScrapeGain = 0.5f;
constexpr float kBubbleGain = 0.45f;
constexpr float kWhooshGain = 0.55f;
constexpr float kHalfTurn = 180.0f;

// Distance down the track only: x and y are ignored, and a hazard behind the runner counts like
// one ahead.
float along(fb::Vec3 a, fb::Vec3 b) { return std::abs(a.z - b.z); }

// Degrees in one radian.
constexpr float kDegrees = 57.2957795f;

}  // namespace

WorldSounds::WorldSounds() {
  // Reserved to the cap, so adding hazards during play does not reallocate the lists.
  boxes_.reserve(kMostTracked);
  lava_.reserve(kMostTracked);
  bars_.reserve(kMostTracked);
}

void WorldSounds::onUpdate() {
  GameManager* game = GameManager::Instance();
  const Player* player = game ? game->player.get() : nullptr;
  if (player && game->CheckState(GameState::Play))
    update(engine().audio(), scene(), player->object().position(), engine().time().deltaTime());
  else
    stopAll(engine().audio());
}

void WorldSounds::onDestroy() { stopAll(engine().audio()); }

void WorldSounds::onQuit() { stopAll(engine().audio()); }

void WorldSounds::gather(fb::Scene& scene) {
  // Keeps what it knew of each hazard (its last place, how far a bar has turned).
  auto refresh = [&](std::vector<Tracked>& list, auto* kind) {
    using T = std::remove_pointer_t<decltype(kind)>;
    // One buffer for each component type, kept between calls to reuse its memory. The kind
    // argument is a null pointer that only carries the type and is not dereferenced.
    static thread_local std::vector<T*> found;
    found.clear();
    found.reserve(kMostTracked);
    scene.findComponents(found);
    // Destroyed objects go first, which frees their places under the cap before new ones are
    // added.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Tracked& t) { return !t.object; }), list.end());
    for (T* c : found) {
      fb::SceneObject* o = &c->object();
      const bool known = std::any_of(list.begin(), list.end(), [&](const Tracked& t) { return t.object.get() == o; });
      if (known || static_cast<int>(list.size()) >= kMostTracked) continue;
      const fb::Quat q = o->localRotation();
      // Seeded with the present place and angle, so the first comparison does not see a false jump
      // from zero.
      list.push_back({o, o->position(), 0.0f, kDegrees * 2.0f * std::atan2(q.z, q.w)});
    }
  };
  refresh(boxes_, static_cast<Box_Target*>(nullptr));
  refresh(lava_, static_cast<Lava_Cube*>(nullptr));
  refresh(bars_, static_cast<Rot*>(nullptr));
}

void WorldSounds::update(fb::AudioService& audio, fb::Scene& scene, fb::Vec3 runner, float dt) {
  sinceGather_ += dt;
  // The counter starts at 1e9, so the first update in play gathers at once.
  if (sinceGather_ >= kGatherEvery) {
    sinceGather_ = 0.0f;
    gather(scene);
  }
  // updateBoxes divides by dt, so a frame without elapsed time must not get there.
  if (dt <= 0.0f) return;
  updateBoxes(audio, runner, dt);
  updateLava(audio, runner);
  updateBars(audio, runner);
}

// Keeps one loop on an object: started softly, moved along with it, faded out without one.
void WorldSounds::hold(fb::AudioService& audio, Loop& loop, const char* sound, fb::SceneObject* at, float gain) {
  if (!at) {
    // The stopping test keeps a fade already under way from being started again each frame.
    if (audio.isPlaying(loop.sound) && !audio.isStopping(loop.sound)) audio.stop(loop.sound, kLoopFade);
    // An empty object marks the loop as free, though its sound may still be fading out.
    loop.object = nullptr;
    return;
  }
  if (!audio.isPlaying(loop.sound)) {
    fb::PlayParams params;
    params.loop = true;
    params.placed = true;
    params.position = at->position();
    params.gain = gain;
    params.fadeIn = kLoopFade;
    loop.sound = audio.play(sound, params);
  } else {
    // A loop taken again during its fade-out is brought back and moved instead of started anew.
    if (audio.isStopping(loop.sound)) audio.fadeBack(loop.sound, kLoopFade);
    audio.setPosition(loop.sound, at->position());
    audio.setGain(loop.sound, gain);
  }
  loop.object = at;
}

// The nearest box sliding sideways within hearing scrapes, louder the faster it goes.
void WorldSounds::updateBoxes(fb::AudioService& audio, fb::Vec3 runner, float dt) {
  fb::SceneObject* nearest = nullptr;
  float nearestDistance = kHearing;
  float speed = 0.0f;
  for (Tracked& t : boxes_) {
    fb::SceneObject* o = t.object.get();
    if (!o) continue;
    const fb::Vec3 now = o->position();
    const float sideways = std::abs(now.x - t.last.x) / dt;
    // Stored before the tests below, so inactive or distant boxes also keep a fresh last place and
    // show no false speed when they come into play.
    t.last = now;
    const float d = along(now, runner);
    if (o->activeInHierarchy() && sideways > kSlidingSpeed && d < nearestDistance) {
      nearest = o;
      nearestDistance = d;
      speed = sideways;
    }
  }
  // At speed 3 the factor is 0.4 + 0.5 = 0.9 and the gain 0.45; from speed 3.6 the factor stays at
  // 1. With no box found, hold ignores the gain.
  hold(audio, scrape_, "Scrape", nearest, kScrapeGain * std::clamp(0.4f + speed / 6.0f, 0.4f, 1.0f));
}

// The nearest lava blocks still molten simmer; a block frozen solid falls quiet.
void WorldSounds::updateLava(fb::AudioService& audio, fb::Vec3 runner) {
  std::array<fb::SceneObject*, kLavaLoops> want{};
  std::array<float, kLavaLoops> wantDistance{};
  // Empty places start at the hearing limit, so one comparison both rejects blocks out of hearing
  // and ranks the rest.
  wantDistance.fill(kHearing);
  for (const Tracked& t : lava_) {
    fb::SceneObject* o = t.object.get();
    if (!o || !o->activeInHierarchy()) continue;
    const Lava_Cube* lava = o->getComponent<Lava_Cube>();
    if (!lava || lava->fillAmount < Lava_Cube::kSolidBelow) continue;
    const float d = along(o->position(), runner);
    for (int i = 0; i < kLavaLoops; ++i) {
      if (d >= wantDistance[static_cast<size_t>(i)]) continue;
      // Shifts farther blocks down to keep the list nearest first. With blocks at 10, 4 and 7, the
      // list goes from 10 to 4, 10 and then to 4, 7.
      for (int j = kLavaLoops - 1; j > i; --j) {
        want[static_cast<size_t>(j)] = want[static_cast<size_t>(j - 1)];
        wantDistance[static_cast<size_t>(j)] = wantDistance[static_cast<size_t>(j - 1)];
      }
      want[static_cast<size_t>(i)] = o;
      wantDistance[static_cast<size_t>(i)] = d;
      break;
    }
  }
  // A loop that still has a wanted block keeps it, so no loop restarts as the order changes.
  for (Loop& loop : bubbling_) {
    // A kept block is then cleared from want, so the second pass hands out only blocks that have
    // no loop yet.
    auto kept = std::find(want.begin(), want.end(), loop.object.get());
    if (loop.object && kept != want.end()) {
      hold(audio, loop, "Bubble", *kept, kBubbleGain);
      *kept = nullptr;
    } else {
      hold(audio, loop, "Bubble", nullptr, 0.0f);
    }
  }
  // The first pass must be finished here: it frees the loops whose blocks are no longer wanted,
  // and those are the ones given away now.
  for (fb::SceneObject* o : want) {
    if (!o) continue;
    for (Loop& loop : bubbling_) {
      if (loop.object) continue;
      hold(audio, loop, "Bubble", o, kBubbleGain);
      break;
    }
  }
}

// Every half turn of a bar within hearing is a whoosh, higher when it turns faster.
void WorldSounds::updateBars(fb::AudioService& audio, fb::Vec3 runner) {
  for (Tracked& t : bars_) {
    fb::SceneObject* o = t.object.get();
    if (!o) continue;
    const fb::Quat q = o->localRotation();
    const float angle = kDegrees * 2.0f * std::atan2(q.z, q.w);
    float moved = std::abs(angle - t.angle);
    // Takes the shorter way round: a change of 350 degrees counts as 10.
    if (moved > 360.0f - moved) moved = 360.0f - moved;
    t.angle = angle;
    t.turned += moved;
    if (t.turned < kHalfTurn) continue;
    // The remainder is carried over, so 190 degrees leaves 10 towards the next whoosh. It is taken
    // off before the hearing test, so a distant bar does not save up whooshes for when the runner
    // arrives.
    t.turned -= kHalfTurn;
    if (!o->activeInHierarchy() || along(o->position(), runner) >= kHearing) continue;
    fb::PlayParams params;
    params.placed = true;
    params.position = o->position();
    params.gain = kWhooshGain;
    // moved is degrees in this frame: 4 gives pitch 1.0, and from 10 on it stays at 1.3.
    params.pitch = std::clamp(0.8f + moved / 20.0f, 0.8f, 1.3f);
    audio.play("Whoosh", params);
  }
}

// Called every frame outside play, so it must also work on loops that are already cleared.
void WorldSounds::stopAll(fb::AudioService& audio) {
  audio.stop(scrape_.sound);
  scrape_ = {};
  for (Loop& loop : bubbling_) {
    audio.stop(loop.sound);
    loop = {};
  }
}

void WorldSounds::describe(fb::TypeBuilder<WorldSounds>& type) { type.name("WorldSounds"); }
