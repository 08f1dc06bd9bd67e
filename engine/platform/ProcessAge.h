#pragma once

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {

// Seconds since this process started, from the kernel's record of its start (0 where there is no
// such record). Header-only, so the window benchmark's bare window reads the very same clock as the
// game without linking any of it. The kernel counts in clock ticks: 10 ms steps on most systems.
inline double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    // The command name may hold spaces; the fields after its closing parenthesis are plain.
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22)
            startTicks = std::stoull(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    const long ticks = sysconf(_SC_CLK_TCK);
    if (!(uptimeFile >> uptime) || startTicks == 0 || ticks <= 0)
        return 0;
    return std::max(0.0, uptime - double(startTicks) / double(ticks));
}

}  // namespace engine
