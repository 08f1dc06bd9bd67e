#include "engine/backend/sdl/SdlVibrator.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::sdl {

namespace {
// Both motors, the heavy one a little below the light one: a knock rather than a drone.
constexpr Uint16 kLowMotor = 0x9000;
constexpr Uint16 kHighMotor = 0xC000;
}  // namespace

void SdlVibrator::vibrate(int milliseconds) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
            if (!SDL_IsGameController(i))
                continue;
            // A pad without motors says so by failing; that is no fault of the game's.
            if (SDL_GameController* pad =
                    SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
                SDL_GameControllerRumble(pad, kLowMotor, kHighMotor, Uint32(milliseconds));
        }
    }
#ifdef __EMSCRIPTEN__
    // A browser without a motor, or one that has not yet seen a tap, refuses quietly. The script is
    // kept from the C++ formatter, which would split its `===` and break the page's build.
    // clang-format off
    EM_ASM({
        if (typeof navigator === 'object' && typeof navigator.vibrate === 'function')
            navigator.vibrate($0);
    }, milliseconds);
    // clang-format on
#endif
}

}  // namespace engine::sdl
