/*
 * Runs the audio service against a backend that makes no sound but keeps the last order given to
 * each source, and against a trace written to a temporary file. A test starts sounds by name or
 * index, moves time on with update, and then looks in three places: the service's own view through
 * handles, the backend's sources, and the traced lines. These can differ on purpose, since a sound
 * may be over for the game while its source still plays. Time passes only through update, so
 * fades, cross-fades and voice limits come out the same on every run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/mixer/AudioService.h"
#include "platform/services/TraceWriter.h"
#include "support/TestFiles.h"

namespace {

// Remembers what each source was last told, so a test can see what would be heard.
class RecordingBackend final : public fb::AudioBackend {
 public:
  struct Source {
    unsigned buffer = 0;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    float gain = 1.0f;
    float pitch = 1.0f;
    float seekedTo = 0.0f;
  };
  std::vector<Source> sources;
  int buffers = 0;

  bool mixes() const override { return false; }
  // The samples are ignored and ids count up from 1. The tests below use this: the first clip
  // added has buffer 1, the second 2, and so on.
  unsigned createBuffer(const std::int16_t*, std::size_t, int) override { return static_cast<unsigned>(++buffers); }
  // A source id is its index plus one, so 0 is never handed out and at() subtracts one. Adding a
  // source may move the vector, so a pointer or reference to an earlier Source must not be kept
  // across this call.
  unsigned createSource() override {
    sources.emplace_back();
    return static_cast<unsigned>(sources.size());
  }
  void play(unsigned s, unsigned buffer, bool loop) override {
    // Starting replaces the whole record but carries over gain and pitch. Paused and seekedTo fall
    // back to their defaults, so a seek is visible only if it came after the latest start.
    at(s) = Source{buffer, true, false, loop, at(s).gain, at(s).pitch};
  }
  // Buffer and gain stay readable after a stop; only the playing mark is cleared.
  void stop(unsigned s) override { at(s).playing = false; }
  // A paused source keeps its playing mark and is still counted by playingCount.
  void pause(unsigned s) override { at(s).paused = true; }
  void resume(unsigned s) override { at(s).paused = false; }
  void setGain(unsigned s, float gain) override { at(s).gain = gain; }
  void setPitch(unsigned s, float pitch) override { at(s).pitch = pitch; }
  void setPosition(unsigned, fb::Vec3, bool) override {}
  void setListener(fb::Vec3, fb::Vec3, fb::Vec3) override {}
  void seek(unsigned s, float seconds) override { at(s).seekedTo = seconds; }

  // Needs an id that createSource handed out; 0 or an unknown id would index outside the vector.
  Source& at(unsigned s) { return sources[s - 1]; }
  int playingCount() const {
    int n = 0;
    for (const Source& s : sources) n += s.playing ? 1 : 0;
    return n;
  }
  const Source* playingBuffer(unsigned buffer) const {
    // Returns the first match in order of creation, or null when no source plays the buffer.
    for (const Source& s : sources)
      if (s.playing && s.buffer == buffer) return &s;
    return nullptr;
  }
};

fb::SoundClip clip(const std::string& name, float seconds, fb::AudioBus bus = fb::AudioBus::Effects) {
  fb::SoundClip c;
  c.name = name;
  c.bus = bus;
  c.sampleRate = 1000;
  // At 1000 samples a second the length is easy to read off: 0.5 s gives 500 samples, all silent.
  c.samples.assign(static_cast<size_t>(seconds * 1000.0f), 0);
  return c;
}

// The order of the members matters. They are destroyed from last to first, so the service goes
// before the trace it points to, and the directory holding the trace file goes last.
struct Fixture {
  testsupport::TempDir dir;
  fb::TraceWriter trace;
  RecordingBackend* backend = nullptr;
  std::unique_ptr<fb::AudioService> audio;

  Fixture() {
    trace.open(dir.file("trace.jsonl"));
    auto b = std::make_unique<RecordingBackend>();
    // Taken before the move below hands ownership to the service; the plain pointer stays good for
    // as long as the service keeps its backend.
    backend = b.get();
    audio = std::make_unique<fb::AudioService>(std::move(b), &trace);
  }
  // Reads the file while the writer still has it open, so it shows the lines that have reached the
  // disk so far.
  std::vector<std::string> lines() { return testsupport::readLines(dir.file("trace.jsonl")); }
};

}  // namespace

TEST(AudioServiceTest, SoundsAreTracedAndEndAfterTheirLengthAtTheirPitch) {
  Fixture f;
  f.audio->add(clip("Coin", 0.5f));
  f.audio->add(clip("Hum", 1.0f));
  // At pitch 2 the half second lasts 0.5 / 2 = 0.25 s, and sixteen frames of 1/60 s make about
  // 0.27 s.
  const fb::SoundHandle coin = f.audio->play("Coin", {.pitch = 2.0f});
  const fb::SoundHandle hum = f.audio->play("Hum", {.loop = true});
  EXPECT_FALSE(f.audio->play("Nothing").valid());
  EXPECT_TRUE(f.audio->isPlaying(coin));
  for (int i = 0; i < 16; ++i) f.audio->update(1.0f / 60.0f);  // past 0.25 s: the coin at double speed is over
  EXPECT_FALSE(f.audio->isPlaying(coin));
  // The source is not cut off by the game's clock: a mixer behind it still plays it all.
  EXPECT_TRUE(f.backend->sources[static_cast<size_t>(coin.voice)].playing);
  EXPECT_TRUE(f.audio->isPlaying(hum));
  f.audio->stop(hum);
  EXPECT_FALSE(f.audio->isPlaying(hum));
  EXPECT_EQ(f.audio->playingCount(), 0);
  const auto lines = f.lines();
  // The unknown name leaves no line, and neither does the coin running out by itself; a stop is
  // traced when it is asked for. The frame stays 0 because updating the audio does not move the
  // trace's frame.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"frame":0,"t":0,"type":"sound","name":"Coin","bus":"effects","pitch":2})");
  EXPECT_EQ(lines[1], R"({"frame":0,"t":0,"type":"sound","name":"Hum","bus":"effects","pitch":1})");
  EXPECT_EQ(lines[2], R"({"frame":0,"t":0,"type":"soundStop","name":"Hum","bus":"effects"})");
}

TEST(AudioServiceTest, WithEveryVoiceBusyTheSoundNearestItsEndGivesWayButNoLoop) {
  Fixture f;
  std::vector<int> longer;
  // Different sounds are used to fill the voices, so that the limit on copies of one sound does
  // not come into play.
  for (int i = 0; i < fb::AudioService::kEffectVoices - 1; ++i)
    longer.push_back(f.audio->add(clip("Long" + std::to_string(i), 5.0f)));
  const int shorter = f.audio->add(clip("Short", 1.0f));
  f.audio->add(clip("New", 1.0f));
  std::vector<fb::SoundHandle> handles;
  for (const int sound : longer) handles.push_back(f.audio->play(sound));
  const fb::SoundHandle nearEnd = f.audio->play(shorter);
  f.audio->update(0.1f);
  EXPECT_EQ(f.audio->playingCount(), fb::AudioService::kEffectVoices);
  // After 0.1 s the long sounds have 4.9 s left and the short one 0.9 s, so the short one loses
  // its voice.
  EXPECT_TRUE(f.audio->play("New").valid());
  EXPECT_FALSE(f.audio->isPlaying(nearEnd));
  for (const fb::SoundHandle& h : handles) EXPECT_TRUE(f.audio->isPlaying(h));

  Fixture loops;
  const int hum = loops.audio->add(clip("Hum", 1.0f));
  // One sound is started as a loop many times within a frame and still fills the voices: loops are
  // neither merged nor held to the limit on one sound.
  for (int i = 0; i < fb::AudioService::kEffectVoices; ++i) loops.audio->play(hum, {.loop = true});
  // With nothing but loops running no voice can be freed, and the caller gets an invalid handle.
  EXPECT_FALSE(loops.audio->play(hum).valid());
  EXPECT_EQ(loops.audio->playingCount(), fb::AudioService::kEffectVoices);
}

// A sound asked for twice in a frame is one sound at the louder gain, not two in phase; a
// quick run of one sound keeps at most its newest few and leaves the other voices alone.
TEST(AudioServiceTest, OneSoundNeverPilesUpOnItself) {
  Fixture f;
  const int coin = f.audio->add(clip("Coin", 1.0f));
  // No update comes between these two calls, which makes them one frame: the second raises the
  // gain of the voice already playing.
  const fb::SoundHandle first = f.audio->play(coin, {.gain = 0.4f});
  const fb::SoundHandle again = f.audio->play(coin, {.gain = 0.9f});
  EXPECT_EQ(again.voice, first.voice);
  EXPECT_EQ(f.audio->playingCount(), 1);
  EXPECT_FLOAT_EQ(f.backend->sources[static_cast<size_t>(first.voice)].gain, 0.9f);
  EXPECT_EQ(f.lines().size(), 1u) << "heard, and traced, once";

  std::vector<fb::SoundHandle> run{first};
  // The loop adds kMostOfOneSound + 1 starts to the first, two more than may sound together, so
  // the two oldest have to go.
  for (int i = 1; i < fb::AudioService::kMostOfOneSound + 2; ++i) {
    // Moves time on so that the next start is a new one and not merged with the last.
    f.audio->update(0.05f);
    run.push_back(f.audio->play(coin));
  }
  EXPECT_EQ(f.audio->playingCount(), fb::AudioService::kMostOfOneSound);
  EXPECT_FALSE(f.audio->isPlaying(run[0]));
  EXPECT_FALSE(f.audio->isPlaying(run[1]));
  for (size_t i = 2; i < run.size(); ++i) EXPECT_TRUE(f.audio->isPlaying(run[i])) << i;
}

TEST(AudioServiceTest, SwitchedOffBusAndPauseStartNothing) {
  Fixture f;
  f.audio->add(clip("Hum", 1.0f));
  f.audio->add(clip("Coin", 0.5f));
  const fb::SoundHandle hum = f.audio->play("Hum", {.loop = true});
  f.audio->setPaused(true);
  EXPECT_TRUE(f.backend->sources[static_cast<size_t>(hum.voice)].paused);
  // A sound asked for during a pause is refused, not kept for later.
  EXPECT_FALSE(f.audio->play("Coin").valid());
  f.audio->update(5.0f);
  f.audio->setPaused(false);
  EXPECT_FALSE(f.backend->sources[static_cast<size_t>(hum.voice)].paused);
  EXPECT_TRUE(f.audio->isPlaying(hum));

  // Switching the bus off stops even a loop, and switching it on again does not bring the loop
  // back; the trace at the end shows only coins after that.
  f.audio->setBusEnabled(fb::AudioBus::Effects, false);
  EXPECT_FALSE(f.audio->isPlaying(hum));
  EXPECT_FALSE(f.audio->play("Coin").valid());
  EXPECT_EQ(f.backend->playingCount(), 0);
  f.audio->setBusEnabled(fb::AudioBus::Effects, true);
  EXPECT_TRUE(f.audio->play("Coin").valid());

  f.audio->setBusVolume(fb::AudioBus::Effects, 0.25f);
  // Without this step the next coin would merge with the one just started and keep its louder
  // gain.
  f.audio->update(0.1f);
  const fb::SoundHandle quiet = f.audio->play("Coin", {.gain = 0.5f});
  // Gain and bus volume multiply: 0.5 * 0.25 = 0.125.
  EXPECT_FLOAT_EQ(f.backend->sources[static_cast<size_t>(quiet.voice)].gain, 0.125f);

  const auto lines = f.lines();
  ASSERT_EQ(lines.size(), 4u);  // hum, its stop with the bus, two coins
  EXPECT_NE(lines[1].find(R"("type":"soundStop","name":"Hum")"), std::string::npos);
}

TEST(AudioServiceTest, MusicCrossFadesAndWaitsForItsSwitch) {
  Fixture f;
  const int home = f.audio->add(clip("Home", 4.0f, fb::AudioBus::Music));
  const int play = f.audio->add(clip("Play", 4.0f, fb::AudioBus::Music));
  // Buffer ids follow the order in which the clips were added.
  const unsigned homeBuffer = 1;
  const unsigned playBuffer = 2;
  (void)home;
  (void)play;
  f.audio->playMusic("Home", 0.5f);
  f.audio->playMusic("Home", 0.5f);  // already playing: nothing new
  f.audio->update(0.5f);
  ASSERT_NE(f.backend->playingBuffer(homeBuffer), nullptr);
  EXPECT_FLOAT_EQ(f.backend->playingBuffer(homeBuffer)->gain, 1.0f);

  f.audio->playMusic("Play", 1.0f);
  // Half way through a one-second change both tracks sound at half gain; the 0.6 s below goes past
  // the end, and the old source is stopped.
  f.audio->update(0.5f);
  ASSERT_NE(f.backend->playingBuffer(playBuffer), nullptr);
  EXPECT_NEAR(f.backend->playingBuffer(homeBuffer)->gain, 0.5f, 1e-5);
  EXPECT_NEAR(f.backend->playingBuffer(playBuffer)->gain, 0.5f, 1e-5);
  f.audio->update(0.6f);
  EXPECT_EQ(f.backend->playingBuffer(homeBuffer), nullptr);
  EXPECT_FLOAT_EQ(f.backend->playingBuffer(playBuffer)->gain, 1.0f);

  // Music off: the track stops, a new one is only remembered, and comes in when it is on.
  f.audio->setBusEnabled(fb::AudioBus::Music, false);
  EXPECT_EQ(f.backend->playingCount(), 0);
  f.audio->playMusic("Home", 0.5f);
  EXPECT_EQ(f.backend->playingCount(), 0);
  // The name reported is the track wanted, even while the bus is off and nothing is heard.
  EXPECT_EQ(f.audio->music(), "Home");
  f.audio->setBusEnabled(fb::AudioBus::Music, true);
  EXPECT_NE(f.backend->playingBuffer(homeBuffer), nullptr);

  const auto lines = f.lines();
  std::vector<std::string> kinds;
  // Cuts off the frame and time at the front, so that only what happened and its order are
  // compared.
  for (const std::string& l : lines) kinds.push_back(l.substr(l.find("\"type\"")));
  // The repeated request for Home adds no line. Its stop stands before the start of Play although
  // both are heard during the change, because a stop is traced when the fade out begins and not
  // when it ends.
  const std::vector<std::string> expected = {
      R"("type":"sound","name":"Home","bus":"music","pitch":1})", R"("type":"soundStop","name":"Home","bus":"music"})",
      R"("type":"sound","name":"Play","bus":"music","pitch":1})", R"("type":"soundStop","name":"Play","bus":"music"})",
      R"("type":"sound","name":"Home","bus":"music","pitch":1})",
  };
  EXPECT_EQ(kinds, expected);
}

namespace {

// A fade's gains frame by frame: how many frames of 1/60 s it takes from one end to the other.
int framesToReach(Fixture& f, fb::SoundHandle h, float target) {
  // Gives up after 60 frames, one second, and returns -1, which fails the lower bounds the callers
  // check. The first update counts as frame 1.
  for (int frame = 1; frame <= 60; ++frame) {
    f.audio->update(1.0f / 60.0f);
    const float gain = f.backend->sources[static_cast<size_t>(h.voice)].gain;
    if (std::abs(gain - target) < 1e-4f) return frame;
  }
  return -1;
}

TEST(AudioServiceTest, ASoundFadesInAndOutAndTurnsBackOnItsOwnVoice) {
  Fixture f;
  f.audio->add(clip("Hum", 1.0f));
  const fb::SoundHandle hum = f.audio->play("Hum", {.loop = true, .fadeIn = 0.06f});
  EXPECT_FLOAT_EQ(f.backend->sources[static_cast<size_t>(hum.voice)].gain, 0.0f) << "starts from silence";
  // A fade of 0.06 s covers 3.6 frames, so full gain is due on the fourth; the bounds leave one
  // frame either way.
  const int rise = framesToReach(f, hum, 1.0f);
  EXPECT_GE(rise, 3) << "at least 5 ms of rise, spread over frames";
  EXPECT_LE(rise, 5);

  f.audio->stop(hum, 0.1f);
  EXPECT_TRUE(f.audio->isPlaying(hum));
  EXPECT_TRUE(f.audio->isStopping(hum));
  f.audio->update(1.0f / 60.0f);
  f.audio->update(1.0f / 60.0f);
  // Two of the six frames in 0.1 s have passed. The bounds are wide, so they ask for a gain in
  // between and not for an exact curve.
  const float halfway = f.backend->sources[static_cast<size_t>(hum.voice)].gain;
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.9f);
  // Firing again while it dies away: the same voice rises again, never restarted.
  f.audio->fadeBack(hum, 0.06f);
  EXPECT_FALSE(f.audio->isStopping(hum));
  EXPECT_GT(framesToReach(f, hum, 1.0f), 0);
  EXPECT_TRUE(f.audio->isPlaying(hum));
  f.audio->stop(hum, 0.1f);
  // Times the fade from full gain, which the voice reached again above; 0.1 s is six frames.
  EXPECT_GE(framesToReach(f, hum, 0.0f), 5);
  for (int i = 0; i < 3; ++i) f.audio->update(1.0f / 60.0f);
  EXPECT_FALSE(f.audio->isPlaying(hum)) << "silent, then gone";
  const auto lines = f.lines();
  ASSERT_EQ(lines.size(), 4u) << "start, stop, heard again, stop";
}

TEST(AudioServiceTest, MusicDucksGoesOnWhereItWasLeftAndAStingPlaysOnce) {
  Fixture f;
  f.audio->add(clip("Meadow", 10.0f, fb::AudioBus::Music));
  f.audio->add(clip("Title", 10.0f, fb::AudioBus::Music));
  fb::SoundClip sting = clip("Sting", 1.0f, fb::AudioBus::Music);
  // Marks a track that plays through once instead of looping.
  sting.repeats = false;
  f.audio->add(sting);
  f.audio->playMusic("Meadow", 0.0f);
  for (int i = 0; i < 120; ++i) f.audio->update(1.0f / 60.0f);
  const unsigned meadowBuffer = 1;
  f.audio->duckMusic(0.3f, 0.5f);
  // Twelve frames are 0.2 s into the 0.5 s of the duck, when the gain has already come all the way
  // down.
  for (int i = 0; i < 12; ++i) f.audio->update(1.0f / 60.0f);
  ASSERT_NE(f.backend->playingBuffer(meadowBuffer), nullptr);
  EXPECT_NEAR(f.backend->playingBuffer(meadowBuffer)->gain, 0.3f, 1e-4f) << "down under the fanfare";
  for (int i = 0; i < 120; ++i) f.audio->update(1.0f / 60.0f);
  EXPECT_NEAR(f.backend->playingBuffer(meadowBuffer)->gain, 1.0f, 1e-4f) << "and back up after it";

  // Away to the title and back: the level's track goes on from where it was.
  f.audio->playMusic("Title", 0.5f);
  for (int i = 0; i < 60; ++i) f.audio->update(1.0f / 60.0f);
  f.audio->playMusic("Meadow", 0.5f);
  // Buffer 1 is playing again straight after the call, with no update in between. Meadow ran 120 +
  // 12 + 120 frames, or 4.2 s, before it was left; the second spent on Title counts only for as
  // long as Meadow was still fading.
  ASSERT_NE(f.backend->playingBuffer(meadowBuffer), nullptr);
  EXPECT_NEAR(f.backend->playingBuffer(meadowBuffer)->seekedTo, 4.7f, 0.05f) << "4.2 s before, 0.5 s fading out";

  f.audio->playMusic("Sting", 0.0f);
  EXPECT_FALSE(f.backend->playingBuffer(3)->loop);
  // Ninety frames, 1.5 s, outlast the one-second sting, and the service then brings back the
  // earlier track without being asked.
  for (int i = 0; i < 90; ++i) f.audio->update(1.0f / 60.0f);
  EXPECT_EQ(f.audio->music(), "Meadow") << "after the sting, the level's track comes back";
  EXPECT_EQ(f.backend->playingBuffer(3), nullptr) << "heard once";
  ASSERT_NE(f.backend->playingBuffer(meadowBuffer), nullptr);
  // A start resets seekedTo to 0 in the backend, so a value this high means a seek followed the
  // newest start.
  EXPECT_GT(f.backend->playingBuffer(meadowBuffer)->seekedTo, 4.7f) << "from where it was left";
}

}  // namespace
