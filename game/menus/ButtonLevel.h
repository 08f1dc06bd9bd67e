#pragma once

// One button of the level select: starts its level unless the level is still locked. A locked level
// is drawn dimmed, and answers a press with a sound and a short shake, so a press is never lost
// without a word.

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class ButtonLevel : public engine::Behaviour, public engine::ClickHandler {
public:
    // The level this button starts, which is also the build index of that level's scene.
    int level = 0;
    bool isLock = false;
    enum SoundIndex : size_t { kSoundLocked = 0, kSoundCount = 1 };
    std::vector<engine::AudioClipRef> Zvuky;  // by SoundIndex (scene): a press on a locked level

    // Shows or hides the child "Lock", and dims the button while locked.
    void SetLock(bool isLock);
    // Writes the number onto the child "Label".
    void SetLevel(int level);
    void OnClick() override;
    void Update() override;

    static constexpr float kShakeSeconds = 0.35f;

private:
    float shakeLeft_ = 0;
    engine::Vec3 home_{0, 0, 0};  // where the button rests while it shakes
};

}  // namespace game
