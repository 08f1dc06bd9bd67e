#pragma once

// engine::Vibrator in a window: every open game pad rumbles, and in the browser (also inside the
// Android package's web view) the page asks navigator.vibrate for the phone's motor. It looks the
// pads up through SDL each time, so it holds nothing that a pad pulled out could leave dangling.

#include "engine/platform/Platform.h"

namespace engine::sdl {

class SdlVibrator final : public Vibrator {
public:
    void vibrate(int milliseconds) override;
};

}  // namespace engine::sdl
