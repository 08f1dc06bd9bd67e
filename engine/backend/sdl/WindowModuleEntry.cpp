/*
 * Hands out the address of createWindowBackend under an unmangled, exported C name.
 */
#include "engine/backend/sdl/WindowModule.h"

extern "C" __attribute__((visibility("default"))) engine::sdl::WindowBackendFactory
tb_window_backend_factory() {
    return &engine::sdl::createWindowBackend;
}
