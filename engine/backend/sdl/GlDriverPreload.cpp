#include "engine/backend/sdl/GlDriverPreload.h"

#ifndef __EMSCRIPTEN__

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define TB_GL_DRIVER_PRELOAD 1
#endif

namespace engine::sdl {

namespace {

// Mesa's software driver. Debian's gallium drivers are one file under many names (hard links), so
// on a machine with a GPU driven by Mesa this is that driver's file too, and the loader, which knows
// a file by its inode, takes it as already loaded.
constexpr const char* kDriverFile = "swrast_dri.so";

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> glDriverCandidates(const char* searchPath, const std::string& builtIn) {
    std::vector<std::string> candidates;
    const std::string path = searchPath ? searchPath : "";
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find(':', start), path.size());
        if (end > start)
            candidates.push_back(path.substr(start, end - start) + "/" + kDriverFile);
        start = end + 1;
    }
    if (!builtIn.empty())
        candidates.push_back(builtIn + "/" + kDriverFile);
    return candidates;
}

std::string glDriverFile() {
#if defined(TB_GL_DRIVER_PRELOAD) && defined(TB_GL_DRIVER_DIR)
    for (const std::string& file : glDriverCandidates(std::getenv("LIBGL_DRIVERS_PATH"), TB_GL_DRIVER_DIR))
        if (isFile(file))
            return file;
#endif
    return {};
}

std::jthread preloadGlDriver(const std::string& file) {
#ifdef TB_GL_DRIVER_PRELOAD
    if (!file.empty())
        // Kept for the process, as the GL library keeps it: the driver leaves threads and exit
        // handlers of its own. A driver that does not load is the GL library's to report.
        return std::jthread([file] { ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE); });
#else
    (void)file;
#endif
    return {};
}

}  // namespace engine::sdl

#endif
