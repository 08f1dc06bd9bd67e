#include <csignal>
#include <iostream>

#include "app/Session.h"

namespace {

// The leak checker looks at what is left when the process ends, so a sanitizer build tears every
// session down.
#if defined(__SANITIZE_ADDRESS__)
constexpr app::Ending kEnding = app::Ending::TearDown;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr app::Ending kEnding = app::Ending::TearDown;
#else
constexpr app::Ending kEnding = app::Ending::Quick;
#endif
#else
constexpr app::Ending kEnding = app::Ending::Quick;
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A file size limit (ulimit -f) below a save's size would kill the game in the middle of the
    // write; ignored, the write fails instead and the save is told as not made, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return app::runCommandLine(argc, argv, std::cout, std::cerr, kEnding);
}
