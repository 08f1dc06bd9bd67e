#pragma once

// What the program running on the engine calls itself. The engine names nothing of its own: the
// window's title, the data directory and the prefix of the lines on stderr all come from here.

#include <string>

namespace engine {

struct Application {
    std::string name;           // in messages
    std::string dataDirectory;  // the folder's name under the per-user data directory
    std::string title;          // the window's title
    std::string logPrefix;      // before each line the log writes to stderr
};

}  // namespace engine
