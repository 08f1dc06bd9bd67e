// The player controller's lanes and input: taps, swipes, keys and the pad turned into lane changes
// and shots, and the character model easing toward its lane.

#include "game/run/PlayerMovement.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/common/PlayClip.h"
#include "game/menus/GridSelection.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kLaneFollowRate = 5;
}  // namespace

void PlayerMovement::backKeysWhileHeld() {
    // While running, DetectKeys reads them. At the finish the win panel has its own way home.
    if (isFinish || (allowButton && !pause) || !backKeyDown(input()))
        return;
    // A remote's Back must always answer: on the pause panel it closes the panel (the resume's
    // countdown), and while the level loads, counts down or restarts after a crash, it leaves for the
    // menu as it does while running.
    if (showPauseText)
        GuiPauseButton_OnClickedPause();
    else
        GuiPauseButton_OnClickedMenu();
}

void PlayerMovement::movePlayer() {
    if (!Player || currentPathIndex < 0 || currentPathIndex >= int(PlayerPath.size()))
        return;
    engine::GameObject* lane = PlayerPath[size_t(currentPathIndex)].get();
    if (!lane)
        return;
    smootMove(Player->localPosition(), lane->localPosition());
}

void PlayerMovement::smootMove(Vec3 curPos, Vec3 newPos) {
    const float t = std::min(1.0f, kLaneFollowRate * time().deltaTime());
    Player->setLocalPosition(curPos + (newPos - curPos) * t);
}

void PlayerMovement::scanTouchScreen2() {
    if (!platform().isAndroid())
        return;
    if (controls == TouchControls::Swipes)
        return scanSwipes();
    const float w = float(trueResolutions.width);
    const float h = float(trueResolutions.height);
    bool anyDown = false;
    for (const engine::Touch& touch : input().touches()) {
        const bool down = touch.phase == engine::TouchPhase::Began ||
                          touch.phase == engine::TouchPhase::Moved ||
                          touch.phase == engine::TouchPhase::Stationary;
        anyDown = anyDown || down;
        const engine::Vec2 p = touch.position;
        if (down && allowNextTouch && p.y < 0.8f * h) {
            bool* request = nullptr;
            if (p.x > 0.5f * w)
                request = &androidW;
            else if (p.x < 0.21f * w)
                request = &androidA;
            else if (p.x > 0.21f * w && p.x < 0.5f * w)
                request = &androidD;
            if (request) {
                *request = true;
                allowNextTouch = false;
                touchBegan = {0, 0};
            }
        }
        if (touch.phase == engine::TouchPhase::Ended)
            allowNextTouch = true;
    }
    if (!anyDown)
        allowNextTouch = true;
}

void PlayerMovement::scanSwipes() {
    // The same requests as the zones leave, so the key step carries them out alike.
    switch (swipes.read(input().touches(), float(trueResolutions.width), float(trueResolutions.height))) {
        case SwipeReader::Request::LaneDown:
            androidA = true;
            break;
        case SwipeReader::Request::LaneUp:
            androidD = true;
            break;
        case SwipeReader::Request::Shoot:
            androidW = true;
            break;
        case SwipeReader::Request::None:
            break;
    }
}

void PlayerMovement::DetectKeys() {
    engine::Input& in = input();
    if (backKeyDown(in))
        runtime().loadScene("Menu");

    const float horizontal = in.getAxisRaw(engine::Axis::Horizontal);
    if (horizontal == 0 && in.getAxisRaw(engine::Axis::Vertical) == 0)
        isPressed = false;
    if (shared().dead)
        return;

    if (in.getButtonUp(engine::VirtualButton::Submit) || androidW) {
        shoot();
        androidA = androidD = androidW = false;
        isPressed = true;
    }
    if (((horizontal > 0 && !isPressed) || androidD) && currentPathIndex < PlayerPathLenght - 1) {
        androidA = androidD = androidW = false;
        ++currentPathIndex;
        isPressed = true;
    }
    if (((horizontal < 0 && !isPressed) || androidA) && currentPathIndex > 0) {
        --currentPathIndex;
        androidA = androidD = androidW = false;
        isPressed = true;
    }
}

void PlayerMovement::shoot() {
    const float now = float(time().time());
    if (!(shootTime < now))
        return;
    shootTime = now + shootDelay;
    if (!shot || !shotSpawn)
        return;
    engine::GameObject& bullet = runtime().instantiate(*shot, shotSpawn->position(), shotSpawn->rotation());
    ++shotsFired;
    PlayClip(gameObject(), Zvuky, kSoundShot, "PlayerMovement");
    if (auto* body = bullet.getComponent<engine::Rigidbody>())
        body->velocity = gameObject().forward() * speed;
}

}  // namespace game
