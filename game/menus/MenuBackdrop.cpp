#include "game/menus/MenuBackdrop.h"

#include "engine/core/Runtime.h"

namespace game {

void MenuBackdrop::Update() {
    // Real time, as the menu's own clock: a time scale left over from a level never stills it.
    const float step = speed * time().unscaledDeltaTime();
    const float loop = segmentLength * float(Segments.size());
    for (const engine::Ref<engine::GameObject>& segment : Segments) {
        if (!segment)
            continue;
        engine::Vec3 at = segment->localPosition();
        at.z -= step;
        if (at.z < behind)
            at.z += loop;
        segment->setLocalPosition(at);
    }
}

}  // namespace game
