#pragma once

// The sound mixer's library is opened when sound starts, not with the window module: with its codecs'
// libraries it was a sixth of the module's loading, and the first frame plays no sound. On the
// desktop the module is linked without it; the mixer's functions the backend calls are defined
// here and reach the library, once open, through pointers. In the browser the mixer is linked in.

namespace engine::sdl {

// Starts opening the library on a thread of its own (once; later calls do nothing).
void startLoadingMixer();

// Whether the library is open, or known not to be: a mixer call then never waits for it. A call
// made before then opens the library itself, or waits for the thread to.
bool mixerLoaded();

}  // namespace engine::sdl
