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
    // Writes the level's best points and the time of that run onto the children "BestPoints" and
    // "BestTime", and lifts the number above them; without a best they stay empty.
    void SetBest(int points, double seconds);
    void OnClick() override;
    void Update() override;

    static constexpr float kShakeSeconds = 0.35f;
    // Where the number goes, and how large, when the best sits under it.
    static constexpr engine::Vec3 kNumberWithBest{0, 36, 0};
    static constexpr int kNumberWithBestSize = 50;

private:
    float shakeLeft_ = 0;
    engine::Vec3 home_{0, 0, 0};  // where the button rests while it shakes
};

}  // namespace game
