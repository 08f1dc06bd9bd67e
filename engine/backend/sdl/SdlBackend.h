#pragma once

// The game in a window: SDL2 window and events, an OpenGL 3.3 renderer, SDL_mixer sound and SDL_ttf
// text. The app asks for it only when it was built with the window backend.

#include <memory>
#include <string>

#include "engine/core/Backend.h"

namespace engine::sdl {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool tv = false;
    std::string screenshotPath;
    std::string title;
    // Without vsync, frames are paced to the display's refresh rate (60 Hz when it is unknown) so the
    // game never spins a core; a value above 0 sets the most frames a second instead.
    int maxFps = 0;
};

// Null, with a reason in `error`, when no display or GL context can be had.
std::unique_ptr<engine::Backend> createWindowBackend(const WindowOptions&, std::string& error);

}  // namespace engine::sdl
