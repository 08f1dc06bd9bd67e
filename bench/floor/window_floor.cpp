// The floor under the window game's memory: a bare SDL window with the game's GL context (3.3 core,
// double buffered, 24-bit depth; TUMBLEBERRY_GL=es for ES 3.0), one shader program and a few draws a
// frame, and nothing of the game. Whatever the driver, the window system and the libraries hold for
// that is held by the game too; window_bench.sh runs this beside it, so the difference is the game's.
// It also prints when its first frame was on the screen, in the game's words and on the same clock:
// the part of the game's first frame that no game could save on this driver.
//
//   tb_window_floor WIDTHxHEIGHT SECONDS

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/ProcessAge.h"

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform float uTurn;
void main() {
    float c = cos(uTurn), s = sin(uTurn);
    gl_Position = vec4(mat2(c, s, -s, c) * aPosition, 0.5, 1.0);
}
)";

constexpr const char* kFragment = R"(
precision mediump float;
uniform vec3 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor, 1.0); }
)";

GLuint compile(GLenum kind, const std::string& version, const char* body) {
    const GLuint shader = glCreateShader(kind);
    const std::string source = version + body;
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "tb_window_floor: shader: %s\n", log);
        std::exit(1);
    }
    return shader;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1280, height = 720;
    double seconds = 5;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: tb_window_floor WIDTHxHEIGHT SECONDS\n");
        return 2;
    }
    if (argc > 2)
        seconds = std::atof(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tb_window_floor: %s\n", SDL_GetError());
        return 1;
    }
    const char* setting = std::getenv("TUMBLEBERRY_GL");
    const bool es = setting && std::strcmp(setting, "es") == 0;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "tb_window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    const std::string version = es ? "#version 300 es\n" : "#version 330 core\n";
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, version, kVertex),
                 fs = compile(GL_FRAGMENT_SHADER, version, kFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    const GLint turn = glGetUniformLocation(program, "uTurn"),
                color = glGetUniformLocation(program, "uColor");

    // Two triangles over the screen and one turning over them: the depth test and a little binning.
    const float vertices[] = {-1, -1, 3, -1, -1, 3, 0, 0.8f, -0.7f, -0.4f, 0.7f, -0.4f};
    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);

    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    long frames = 0;
    for (bool running = true; running;) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            running = running && e.type != SDL_QUIT;
        const double t = double(SDL_GetPerformanceCounter() - start) / frequency;
        running = running && t < seconds;
        glViewport(0, 0, width, height);
        glClearColor(0.1f, 0.05f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUniform1f(turn, 0);
        glUniform3f(color, 0.2f, 0.3f, 0.4f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glUniform1f(turn, float(t));
        glUniform3f(color, 0.9f, 0.4f, 0.6f);
        glDrawArrays(GL_TRIANGLES, 3, 3);
        SDL_GL_SwapWindow(window);
        if (frames++ == 0)
            std::printf("first frame drawn %.3f s after the process started\n",
                        engine::secondsSinceProcessStart());
    }
    std::printf("%ld frames\n", frames);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
