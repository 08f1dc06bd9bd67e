// The layers point one way: the engine knows nothing of the game, the game and its content know
// nothing of the window libraries, and nothing shipped knows the tests' support. Read from the sources, so a
// stray include fails here rather than in a port where the library is missing.

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to the source tree
    int line;
    std::string target;
};

std::vector<Include> includesUnder(const fs::path& root, const std::string& folder) {
    static const std::regex directive(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, directive))
                found.push_back({fs::relative(entry.path(), root).string(), n, m[1].str()});
        }
    }
    return found;
}

bool startsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes)
        if (s.rfind(p, 0) == 0)
            return true;
    return false;
}

std::vector<std::string> violations(const fs::path& root, const std::string& folder,
                                    const std::vector<std::string>& forbidden) {
    std::vector<std::string> out;
    for (const Include& inc : includesUnder(root, folder))
        if (startsWithAny(inc.target, forbidden))
            out.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
    return out;
}

// Each layer's list ends with the tests' support folder, which no shipped file may include.
const std::vector<std::string> kGameLayers = {"game/", "content/", "app/", "tests/", "support/"};
const std::vector<std::string> kPlatformLibraries = {"SDL",  "SDL2/",      "GL/",    "GLES",    "epoxy/",
                                                     "EGL/", "emscripten", "tests/", "support/"};
const std::vector<std::string> kTestSupport = {"tests/", "support/"};

struct Rule {
    const char* folder;
    const std::vector<std::string>* forbidden;
};

void PrintTo(const Rule& r, std::ostream* os) {
    *os << r.folder;
}

class LayersTest : public ::testing::TestWithParam<Rule> {};

TEST_P(LayersTest, NoFileIncludesALayerItMustNotKnow) {
    const Rule rule = GetParam();
    ASSERT_FALSE(includesUnder(TB_SOURCE_DIR, rule.folder).empty())
        << "no sources read under " << rule.folder;
    for (const std::string& v : violations(TB_SOURCE_DIR, rule.folder, *rule.forbidden))
        ADD_FAILURE() << v;
}

INSTANTIATE_TEST_SUITE_P(Sources, LayersTest,
                         ::testing::Values(Rule{"engine", &kGameLayers}, Rule{"game", &kPlatformLibraries},
                                           Rule{"content", &kPlatformLibraries}, Rule{"app", &kTestSupport}),
                         [](const auto& info) { return std::string(info.param.folder); });

// The scan itself, on a small tree with the forms a stray include takes, so a scan that reads
// nothing cannot pass the real sources.
TEST(LayersScanTest, FindsStrayIncludesInEveryForm) {
    const testsupport::TempDir dir("tb-layers");
    const fs::path root = dir.path();
    fs::create_directories(root / "engine" / "core");
    fs::create_directories(root / "game" / "run");
    testsupport::writeFile(
        root / "engine" / "core" / "A.h",
        "#pragma once\n#include \"engine/core/Math.h\"\n  #  include \"game/run/Score.h\"\n");
    testsupport::writeFile(
        root / "game" / "run" / "B.cpp",
        "#include <glm/glm.hpp>\n#include <SDL.h>\n#include<epoxy/gl.h>\n// #include is fine in prose\n"
        "#include \"tests/support/Files.h\"\n");
    testsupport::writeFile(root / "game" / "run" / "notes.txt", "#include <SDL.h>\n");
    EXPECT_EQ(violations(root, "engine", kGameLayers),
              std::vector<std::string>{"engine/core/A.h:3 includes game/run/Score.h"});
    EXPECT_EQ(
        violations(root, "game", kPlatformLibraries),
        (std::vector<std::string>{"game/run/B.cpp:2 includes SDL.h", "game/run/B.cpp:3 includes epoxy/gl.h",
                                  "game/run/B.cpp:5 includes tests/support/Files.h"}));
}

}  // namespace
