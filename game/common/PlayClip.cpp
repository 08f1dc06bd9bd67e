/*
 * Plays one clip from a list on an object's own audio source, or logs a warning.
 */
#include "game/common/PlayClip.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void PlayClip(engine::GameObject& object, const std::vector<engine::AudioClipRef>& clips, size_t index,
              std::string_view owner) {
    auto* source = object.getComponent<engine::AudioSource>();
    // The index is tested before clips[index] is read: with 3 clips, index 3 ends in the warning.
    if (!source || index >= clips.size() || !clips[index]) {
        engine::Log::warning(std::string(owner) + ": no sound source or clip " + std::to_string(index));
        return;
    }
    source->PlayOneShot(clips[index]);
}

}  // namespace game
