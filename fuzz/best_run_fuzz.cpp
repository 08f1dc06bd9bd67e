// bests.jv and ghostN.jv, the best runs' files beside the saves: any text is read or refused with a
// one-line reason, and what is read writes out as a text that reads back the same.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Oracle.h"
#include "game/progress/Bests.h"
#include "game/progress/GhostPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string why;
    if (const std::optional<game::Bests> bests = game::Bests::parse(text, why)) {
        const std::string written = bests->text();
        std::string again;
        const std::optional<game::Bests> reread = game::Bests::parse(written, again);
        fuzz::require(reread.has_value(), "bests write a text that reads", written);
        fuzz::require(reread->text() == written, "bests read back as written", written);
    } else {
        fuzz::require(fuzz::oneLine(why), "a refused bests file says why in one line", text);
    }

    why.clear();
    if (const std::optional<game::GhostPath> ghost = game::GhostPath::parse(text, why)) {
        const std::string written = ghost->text();
        std::string again;
        const std::optional<game::GhostPath> reread = game::GhostPath::parse(written, again);
        fuzz::require(reread.has_value(), "a ghost writes a text that reads", written);
        fuzz::require(reread->level == ghost->level && reread->points == ghost->points &&
                          reread->mapCheck == ghost->mapCheck && reread->across == ghost->across,
                      "a ghost reads back as written", written);
    } else {
        fuzz::require(fuzz::oneLine(why), "a refused ghost says why in one line", text);
    }
    return 0;
}
