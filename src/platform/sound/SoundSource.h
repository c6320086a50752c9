#pragma once
#include <string>

#include "platform/mixer/AudioService.h"
#include "platform/object/Component.h"

namespace fb {

// A sound by name placed in scene data: played when its object is shown (or by its Play
// step, from a button or an animation's owner), from where the object is unless it is an
// interface sound. A looping one follows its object and stops when the object is hidden or
// destroyed.
class SoundSource : public Component {
 public:
  static void describe(TypeBuilder<SoundSource>& type);

  std::string sound;
  bool playOnShow = true;
  bool loop = false;
  bool placed = true;  // false: heard from the listener, as the interface and music are
  float pitch = 1.0f;
  float volume = 1.0f;

  void Play();
  void Stop();
  bool isPlaying() const;

  void onShow() override;
  void onHide() override;
  void onDestroy() override;
  void onLateUpdate() override;

 private:
  SoundHandle playing_;
};

}  // namespace fb
