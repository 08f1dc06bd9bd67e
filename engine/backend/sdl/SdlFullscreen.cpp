// F11's full screen. The desktop's own full screen needs a window manager to carry it out: without
// one (a kiosk, a bare X server) SDL reports the display's size while the window keeps its old one,
// so the game would lay itself out for a screen it only partly has. There the backend makes the
// window borderless and places it over the display itself.

#include "engine/backend/sdl/SdlBackendImpl.h"

// Last: the window system's headers define words such as None and Success as macros.
#include <SDL_syswm.h>

namespace engine::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
// A window manager that follows the desktop conventions names itself on the root window.
bool windowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    const bool named = status == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return named;
}
#else
bool windowManagerRuns(SDL_Window*) {
    return true;
}
#endif

}  // namespace

void SdlBackend::toggleFullscreen() {
    SDL_Window* window = window_.get();
    if (placedFullscreen_) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, placedFullscreen_->w, placedFullscreen_->h);
        SDL_SetWindowPosition(window, placedFullscreen_->x, placedFullscreen_->y);
        placedFullscreen_.reset();
        return;
    }
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(window, 0);
        return;
    }
    if (windowManagerRuns(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) {
        Log::warning(std::string("full screen is not available: ") + SDL_GetError());
        return;
    }
    SDL_Rect before{};
    SDL_GetWindowPosition(window, &before.x, &before.y);
    SDL_GetWindowSize(window, &before.w, &before.h);
    placedFullscreen_ = before;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    Log::info("no window manager: the window covers the display itself");
}

}  // namespace engine::sdl
