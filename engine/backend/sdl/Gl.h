#pragma once

// The GL entry points: through libepoxy on the desktop, which finds them at run time for a desktop
// or an ES context alike; in the browser straight from WebGL2's ES 3.0 header.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
