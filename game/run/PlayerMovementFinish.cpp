// The player controller's finish: the end of the track, the next level unlocked and the progress
// saved, and the texture file read at set-up.

#include "game/run/PlayerMovement.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameState.h"
#include "game/progress/Levels.h"
#include "game/progress/Parse.h"
#include "game/progress/Progress.h"
#include "game/progress/Score.h"
#include "game/run/LevelMap.h"
#include "game/run/RunScript.h"

namespace game {

using engine::Log;

// playerPosition counts in segments, and the start segment comes on top of the cellCount from the
// map, hence the + 1. With 20 map segments end is 21: the finish animation starts above 20.4 and
// the run ends from 20.98. The margin matters because UpdatePlayer stops writing the position once
// no segment is left.
void PlayerMovement::checkIsFinish() {
    if (!runScript)
        return;
    const float p = runScript->playerPosition;
    const float end = float(runScript->cellCount + 1);
    if (p + 0.6f > end && animator)
        animator->SetInteger("finish", 1);
    if (p + 0.02f >= end) {
        setHudShowing(false);
        Finished();
        isFinish = true;
        // This clears only the track's allowRun. The controller's own method of the same name
        // would also switch the pause, the time scale and the panel.
        runScript->GuiPauseButton_OnClickedPause();
        shared().OnFinish.raise();
    }
}

void PlayerMovement::Finished() {
    if (MainCamera && CameraNewPosioion && Player)
        engine::Tweens::follow(*MainCamera, CameraNewPosioion->position(), 5, Player->position(), 3,
                               time().deltaTime());
    // The camera step above is repeated on each call, but the unlocking and the score's save
    // belong to the first one only. The score is saved even when OpenNextLevel returns early.
    if (!isOpenNextLevel) {
        isOpenNextLevel = true;
        OpenNextLevel();
        saveScore(GameState::of(*this).score, platform());
    }
}

void PlayerMovement::OpenNextLevel() {
    try {
        engine::Storage* storage = platform().storage();
        if (!opensNextLevel || !storage || !storage->writable())
            return;
        // With nothing saved yet the level counts as 1, so a next level name without a number,
        // taken as 0, writes nothing.
        const int saved = Levels::readSaved(*storage).value_or(1);
        int next = 0;
        if (!LevelMap::levelNumberOf(nextLevel, next))
            next = 0;
        // A finished level never lowers the saved value.
        // The storage logs a failing save once.
        if (saved < next)
            storage->save("levels.jv", std::to_string(next));
    } catch (const std::exception& e) {
        Log::warning(std::string("OpenNextLevel: ") + e.what());
    }
}

void PlayerMovement::loadTexture() {
    try {
        engine::Storage* storage = platform().storage();
        if (!storage)
            return;
        constexpr const char* kTextureFile = "texture.jv";
        Log::info(storage->pathOf(kTextureFile));
        const std::optional<std::string> text = storage->load(kTextureFile);
        // Stays false for a missing file, an unreadable one and one with bad text. The existence
        // test further down then keeps a file that is there but could not be loaded from being
        // overwritten with "0".
        bool kept = false;
        if (int index = 0; text && parseSavedNumber(*text, index)) {
            textureIndex = index;
            kept = true;
        } else if (text) {
            textureIndex = 0;
            storage->moveAside(kTextureFile,
                               "'" + engine::printable(text->substr(0, 40)) + "' is not a texture index");
        }
        // Made as at the first start when there is none (or it was just moved aside).
        if (!kept && !engine::Storage::exists(storage->pathOf(kTextureFile)))
            storage->save(kTextureFile, "0");
        Log::info("Load texture index " + std::to_string(textureIndex));
    } catch (const std::exception& e) {
        Log::warning(std::string("loadTexture: ") + e.what());
    }
}

}  // namespace game
