/*
 * Hands the arguments and standard streams to runCommandLine, whose result becomes the exit code.
 */
#include <iostream>

#include "app/Session.h"

int main(int argc, char** argv) {
    return app::runCommandLine(argc, argv, std::cout, std::cerr);
}
