// An input script as --input reads it. A refusal is one line naming the script and a line of it;
// an accepted script is in time order, from the start on, every event from a line that exists.

#include <cstdint>
#include <string>

#include "engine/input/InputScript.h"
#include "fuzz/Oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    std::string error;
    const auto script = engine::InputScript::parse(text, "fuzz.txt", error);
    if (!script) {
        fuzz::require(fuzz::oneLine(error), "a refusal is one line", error);
        fuzz::require(error.rfind("fuzz.txt:", 0) == 0, "a refusal names the script", error);
        const int line = std::atoi(error.c_str() + 9);
        fuzz::require(line >= 1 && line <= lines, "a refusal names a line of the script", error);
        return 0;
    }
    fuzz::require(error.empty(), "an accepted script has no error", error);
    double last = 0;
    for (const auto& event : script->events()) {
        fuzz::require(event.time >= last, "events are in time order");
        fuzz::require(event.line >= 1 && event.line <= lines, "every event comes from a line");
        last = event.time;
    }
    return 0;
}
