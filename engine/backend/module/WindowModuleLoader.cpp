/*
 * Finds the window backend's module at run time, first beside the executable and then at its build
 * path, and has its factory create the backend. Reasons from candidates that fail to load are
 * gathered for the error.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/backend/sdl/WindowModule.h"

namespace engine::sdl {

namespace {

std::filesystem::path executableDir() {
    std::error_code ec;
    // On Linux this link names the running program; if it cannot be read, the empty path makes the
    // caller skip this candidate.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::unique_ptr<engine::Backend> loadWindowBackend(const WindowOptions& options, std::string& error) {
    std::vector<std::filesystem::path> candidates;
    if (const auto dir = executableDir(); !dir.empty())
        candidates.push_back(dir / TB_WINDOW_MODULE_NAME);
    candidates.emplace_back(TB_WINDOW_MODULE_BUILT_AT);
    std::string reasons;
    for (const auto& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            continue;
        // Never unloaded: SDL and the GL driver keep threads and exit handlers of their own.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!module) {
            const char* why = ::dlerror();
            reasons += std::string(reasons.empty() ? "" : "; ") + (why ? why : path.string());
            continue;
        }
        auto entry = reinterpret_cast<WindowBackendFactory (*)()>(::dlsym(module, kWindowModuleEntry));
        if (!entry) {
            reasons += std::string(reasons.empty() ? "" : "; ") + path.string() + " has no window backend";
            continue;
        }
        // The entry returns the factory, hence the two calls. Its result is final even when null:
        // no later candidate is tried.
        return entry()(options, error);
    }
    // No reasons means that no candidate file was found.
    error =
        reasons.empty() ? std::string("the window module ") + TB_WINDOW_MODULE_NAME + " is missing" : reasons;
    return nullptr;
}

}  // namespace engine::sdl
