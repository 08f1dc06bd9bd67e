#include <csignal>
#include <iostream>

#include "app/Session.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A file size limit (ulimit -f) below a save's size would kill the game in the middle of the
    // write; ignored, the write fails instead and the save is told as not made, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return app::runCommandLine(argc, argv, std::cout, std::cerr);
}
