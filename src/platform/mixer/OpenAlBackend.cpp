/*
 * Plays 16-bit mono buffers through OpenAL sources, either on the default output device or on a
 * loopback device that mixes only when asked. Both ways of opening end in withContext, which makes
 * the context current; the al calls here act on that current context, so buffers and sources can
 * be made only after it. Callers hold small ids rather than OpenAL names, and at() turns them
 * back, so an id of 0 makes a source call do nothing.
 */
#include "platform/mixer/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

namespace fb {

namespace {

// OpenAL Soft's loopback device (ALC_SOFT_loopback), looked up at run time: not every OpenAL
// has one, and the browser's does not.
using OpenLoopback = ALCdevice* (*)(const ALCchar*);
using RenderSamples = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
// Keys and values for the loopback context's attribute list: 16-bit stereo, which must match the
// std::int16_t pairs that render hands over.
constexpr ALCint kFormatChannels = 0x1990;
constexpr ALCint kFormatType = 0x1991;
constexpr ALCint kShortSamples = 0x1402;
constexpr ALCint kStereo = 0x1501;

}  // namespace

// An id is a position in these lists plus one, so entries are only appended; removing one would
// shift every later id. There is no destructor to close the device or context: withContext does it
// on failure, ~OpenAlBackend afterwards.
struct OpenAlBackend::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> buffers;
  std::vector<ALuint> sources;
  RenderSamples renderSamples = nullptr;  // set for a device that mixes on demand
  int renderRate = 0;
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string& error) {
  auto handles = std::make_unique<Handles>();
  handles->device = alcOpenDevice(nullptr);
  if (!handles->device) {
    error = "no sound device could be opened";
    return nullptr;
  }
  return withContext(std::move(handles), nullptr, error);
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openRendering(int sampleRate, std::string& error) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "this OpenAL cannot mix without a device";
    return nullptr;
  }
  auto openLoopback = reinterpret_cast<OpenLoopback>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto renderSamples = reinterpret_cast<RenderSamples>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !renderSamples) {
    error = "this OpenAL cannot mix without a device";
    return nullptr;
  }
  auto handles = std::make_unique<Handles>();
  handles->device = openLoopback(nullptr);
  if (!handles->device) {
    error = "no mixer could be opened";
    return nullptr;
  }
  handles->renderSamples = renderSamples;
  handles->renderRate = sampleRate;
  // Key and value pairs, closed by a single 0 that tells OpenAL where the list ends.
  const ALCint attributes[] = {ALC_FREQUENCY, sampleRate, kFormatChannels, kStereo, kFormatType, kShortSamples, 0};
  return withContext(std::move(handles), attributes, error);
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::withContext(std::unique_ptr<Handles> handles, const int* attributes,
                                                          std::string& error) {
  handles->context = alcCreateContext(handles->device, attributes);
  if (!handles->context || !alcMakeContextCurrent(handles->context)) {
    if (handles->context) alcDestroyContext(handles->context);
    alcCloseDevice(handles->device);
    error = "the sound device gave no context";
    return nullptr;
  }
  // Distance matters little in a runner seen from behind: sounds fade gently with it.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(handles)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

OpenAlBackend::~OpenAlBackend() {
  // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
  // source.
  if (!handles_->sources.empty()) {
    for (ALuint s : handles_->sources) alSourceStop(s);
    alDeleteSources(static_cast<ALsizei>(handles_->sources.size()), handles_->sources.data());
  }
  if (!handles_->buffers.empty())
    alDeleteBuffers(static_cast<ALsizei>(handles_->buffers.size()), handles_->buffers.data());
  // A context must not be current when it is destroyed, and its device can close only once the
  // context is gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(handles_->context);
  alcCloseDevice(handles_->device);
}

unsigned OpenAlBackend::createBuffer(const std::int16_t* samples, std::size_t count, int sampleRate) {
  // Clears any error left by an earlier call, so that the checks below see only their own.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(buffer, AL_FORMAT_MONO16, samples, static_cast<ALsizei>(count * sizeof(std::int16_t)), sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  handles_->buffers.push_back(buffer);
  // The size after the push is the id: the first buffer gets 1, which leaves 0 to mean failure.
  return static_cast<unsigned>(handles_->buffers.size());
}

unsigned OpenAlBackend::createSource() {
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Full loudness up to 6 units, then a gain of 6 / (6 + 0.5 * (distance - 6)): at 18 units that
  // is 6 / 12, or half.
  alSourcef(source, AL_REFERENCE_DISTANCE, 6.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.5f);
  handles_->sources.push_back(source);
  return static_cast<unsigned>(handles_->sources.size());
}

namespace {

// The scene has x to the right, y up and z ahead; OpenAL's axes have z towards the
// listener, so depth is mirrored on the way in and left stays left.
Vec3 toAl(Vec3 v) { return Vec3(v.x, v.y, -v.z); }

ALuint at(const std::vector<ALuint>& ids, unsigned id) { return id == 0 || id > ids.size() ? 0 : ids[id - 1]; }

}  // namespace

void OpenAlBackend::play(unsigned source, unsigned buffer, bool loop) {
  const ALuint s = at(handles_->sources, source);
  if (!s) return;
  // OpenAL rejects a new AL_BUFFER on a source that is playing or paused, so it is stopped first.
  // An unknown buffer id becomes 0, which detaches the old buffer and leaves the source with
  // nothing to play.
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(at(handles_->buffers, buffer)));
  alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(s);
}

void OpenAlBackend::stop(unsigned source) {
  if (const ALuint s = at(handles_->sources, source)) alSourceStop(s);
}

void OpenAlBackend::pause(unsigned source) {
  if (const ALuint s = at(handles_->sources, source)) alSourcePause(s);
}

void OpenAlBackend::resume(unsigned source) {
  const ALuint s = at(handles_->sources, source);
  if (!s) return;
  ALint state = 0;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  // alSourcePlay continues a paused source but restarts a playing or stopped one from its
  // beginning, hence the check.
  if (state == AL_PAUSED) alSourcePlay(s);
}

void OpenAlBackend::setGain(unsigned source, float gain) {
  if (const ALuint s = at(handles_->sources, source)) alSourcef(s, AL_GAIN, gain);
}

void OpenAlBackend::setPitch(unsigned source, float pitch) {
  if (const ALuint s = at(handles_->sources, source)) alSourcef(s, AL_PITCH, pitch);
}

void OpenAlBackend::setPosition(unsigned source, Vec3 position, bool relative) {
  const ALuint s = at(handles_->sources, source);
  if (!s) return;
  alSourcei(s, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
  const Vec3 p = toAl(position);
  alSource3f(s, AL_POSITION, p.x, p.y, p.z);
}

void OpenAlBackend::seek(unsigned source, float seconds) {
  if (const ALuint s = at(handles_->sources, source)) alSourcef(s, AL_SEC_OFFSET, seconds);
}

// 0 means this backend cannot mix on demand, as when it was made by open.
int OpenAlBackend::renderRate() const { return handles_->renderSamples ? handles_->renderRate : 0; }

void OpenAlBackend::render(std::int16_t* stereo, int frames) {
  // A frame is one left and one right sample, so `stereo` needs room for twice `frames` values:
  // 735 frames fill 1470.
  if (handles_->renderSamples && frames > 0) handles_->renderSamples(handles_->device, stereo, frames);
}

void OpenAlBackend::setListener(Vec3 position, Vec3 forward, Vec3 up) {
  const Vec3 p = toAl(position);
  const Vec3 f = toAl(forward);
  const Vec3 u = toAl(up);
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  // OpenAL reads the forward vector first, then up.
  const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace fb
