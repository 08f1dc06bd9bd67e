// The renderer's shaders as OpenGL ES 3.0 (the browser's WebGL2 and Android) sees them, checked by
// the reference compiler: the desktop driver accepts more than ES does, so the window tests alone
// would not catch a shader that only the phone refuses.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/Files.h"

#if TB_HAVE_WINDOW
#include "engine/backend/sdl/GlShaders.h"

namespace {

TEST(Shaders, EveryShaderIsValidGlslEs300) {
#ifndef TB_GLSLANG_VALIDATOR
    GTEST_SKIP() << "glslangValidator (glslang-tools) was not found at configure time";
#else
    const testsupport::TempDir dir("tb-shaders");
    const auto sources = engine::sdl::shaderSources();
    // Mesh and sky, each a vertex and a fragment shader; the 2D layer's vertex shader and its two
    // fragment shaders, of colour and of coverage.
    ASSERT_EQ(sources.size(), 7u);
    for (const engine::sdl::ShaderSource& s : sources) {
        const std::string file = (dir / (std::string(s.name) + (s.vertex ? ".vert" : ".frag"))).string();
        testsupport::writeFile(file, std::string("#version 300 es\n") + s.body);
        const std::string log = file + ".log";
        const std::string command =
            std::string("'") + TB_GLSLANG_VALIDATOR + "' '" + file + "' > '" + log + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << file << ":\n" << testsupport::readFile(log);
    }
    // The check itself: a fragment shader without a float precision, which a desktop driver takes and
    // ES refuses, fails.
    const std::string bad = (dir / "bad.frag").string();
    testsupport::writeFile(bad, "#version 300 es\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    EXPECT_NE(
        std::system((std::string("'") + TB_GLSLANG_VALIDATOR + "' '" + bad + "' > /dev/null 2>&1").c_str()),
        0);
#endif
}

}  // namespace
#endif
