/*
 * Starts a single ping-pong tween in world space that changes only the height, keeping the x and z
 * read at start.
 */
#include "game/objects/Ihla.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void Ihla::Start() {
    const engine::Vec3 p = gameObject().position();
    engine::MoveOptions move;
    move.duration = kLegSeconds;
    move.delay = kPauseSeconds;
    move.ease = engine::Ease::EaseOutExpo;
    move.local = false;
    move.loop = engine::TweenLoop::PingPong;
    tweens().move(gameObject(), {p.x, kTopHeight, p.z}, move);
}

}  // namespace game
