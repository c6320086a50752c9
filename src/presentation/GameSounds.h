#pragma once
#include <string_view>
#include <vector>

#include "platform/mixer/SoundClip.h"

namespace fb {
class AudioService;
}

// Every sound of the game and the title's music, made by the synthesiser the first time they
// are asked for and kept for the life of the process (a new engine takes the same clips).
const std::vector<fb::SoundClip>& GameSoundClips();
// Makes the clips, fresh every call; what start-up pays once.
std::vector<fb::SoundClip> MakeGameSounds();
// Hands every clip to the audio service and names the button sound.
void AddGameSounds(fb::AudioService& audio);
// Makes the named track of music (GameMusic.h) the first time any engine asks for it and
// hands it to the audio service; false for a name that is no track.
bool AddMusic(fb::AudioService& audio, std::string_view name);
