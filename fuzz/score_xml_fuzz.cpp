// A score.xml as the game loads it. Whatever loads is written out again and reads back the same;
// whatever does not load fails with a runtime_error the game catches, and nothing else.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/Oracle.h"
#include "game/progress/ScoreXml.h"
#include "game/progress/XmlHelper.h"

using game::XmlHelper;

namespace {
XmlHelper::Fields blank() {
    XmlHelper::Fields fields;
    for (const auto& [name, member] : game::ScoreXml::xmlFields)
        fields.emplace_back(name, 0);
    return fields;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    XmlHelper::Fields fields = blank();
    try {
        XmlHelper::parse(text, game::ScoreXml::xmlName, fields);
    } catch (const std::runtime_error& e) {
        fuzz::require(e.what()[0] != '\0', "a refusal says why");
        return 0;
    }
    const std::string written = XmlHelper::format(game::ScoreXml::xmlName, fields);
    XmlHelper::Fields again = blank();
    try {
        XmlHelper::parse(written, game::ScoreXml::xmlName, again);
    } catch (const std::runtime_error& e) {
        fuzz::require(false, "what the game writes it reads", e.what());
    }
    fuzz::require(again == fields, "a loaded record reads back the same", written);
    fuzz::require(XmlHelper::format(game::ScoreXml::xmlName, again) == written, "writing is stable", written);
    return 0;
}
