// The command line, one argument a line of the input. A refusal is one line; what is accepted lies
// within the bounds the game is built for, so a run always ends and no size overflows.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz/Oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"tumbleberry"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (!current.empty())
        args.push_back(current);
    if (args.size() > 64)
        return 0;
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());

    app::Options options;
    std::string message, help;
    const app::ParseOutcome outcome =
        app::parseCommandLine(int(argv.size()), argv.data(), options, message, help);
    // The plain reader of the common forms reads every command line as CLI11 alone does.
    app::Options reference;
    std::string referenceMessage, referenceHelp;
    const app::ParseOutcome referenceOutcome = app::parseCommandLine(
        int(argv.size()), argv.data(), reference, referenceMessage, referenceHelp, app::OptionReader::Cli11);
    fuzz::require(outcome == referenceOutcome && message == referenceMessage && help == referenceHelp &&
                      options == reference,
                  "both readers agree", message);
    if (outcome == app::ParseOutcome::Error) {
        fuzz::require(fuzz::oneLine(message), "a refusal is one line", message);
        fuzz::require(message.size() < 2000, "a refusal is short", message);
        return 0;
    }
    if (outcome == app::ParseOutcome::Exit) {
        fuzz::require(!help.empty(), "help says something");
        return 0;
    }
    fuzz::require(options.fps >= 1 && options.fps <= 1000, "a frame rate the loop can run");
    if (options.seconds)
        fuzz::require(
            std::isfinite(*options.seconds) && *options.seconds >= 0 && *options.seconds <= app::kMaxSeconds,
            "a run that ends");
    if (options.screenWidth)
        fuzz::require(*options.screenWidth >= 1 && *options.screenWidth <= 16384 && options.screenHeight &&
                          *options.screenHeight >= 1 && *options.screenHeight <= 16384,
                      "a screen size the GUI can scale to");
    for (const app::MapOption& map : options.maps)
        fuzz::require(map.level >= 1 && map.level <= 15 && !map.path.empty(), "a map of a real level");
    return 0;
}
