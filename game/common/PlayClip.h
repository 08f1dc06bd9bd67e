#pragma once

// Behaviours keep their sounds in an array `Zvuky` addressed by index and play them on the audio
// source of their own object.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {
class GameObject;
}

namespace game {

// Plays clip `index` of `clips` once on the audio source of `object`. A scene that lacks the source
// or the clip stays silent, with a warning naming `owner`: a missing sound must never stop play.
void PlayClip(engine::GameObject& object, const std::vector<engine::AudioClipRef>& clips, size_t index,
              std::string_view owner);

}  // namespace game
