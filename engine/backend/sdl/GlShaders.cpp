#include "engine/backend/sdl/GlShaders.h"

#include "engine/backend/sdl/GlContext.h"

namespace engine::sdl {

namespace {

// The shader bodies stay within what OpenGL ES 3.0 accepts; only the version line differs there
// (glslVersionLine).

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aEmissive;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
// One value for the whole mesh: flat, so the rasteriser does not interpolate them for every pixel.
flat out vec4 vColor;
flat out float vEmissive;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = aColor;
    vEmissive = aEmissive;
    gl_Position = uViewProjection * world;
}
)";

// The fog share runs from 0 at uFog.x to 1 at uFog.y: with 30 and 70, a point 50 units away is
// mixed half into uFogColor. Alpha is not fogged, so a see-through mesh stays see-through in the
// distance. uToLight must arrive with length 1, since the shader renormalises the surface normal
// but not the light direction. At an emissive of 1 both the lighting and the highlight drop out,
// leaving the base colour times 1.1.
constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColor;
flat in float vEmissive;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    vec3 viewDir = toEye / max(distance, 0.0001);
    float diffuse = max(dot(n, uToLight), 0.0);
    // A sky that is a little brighter than the ground keeps the unlit sides readable.
    vec3 ambient = uAmbient * (0.8 + 0.3 * n.y);
    // The highlight's power of 32 by five squarings: a software renderer's pow() is an exp and a log
    // on every pixel.
    float specular = max(dot(n, normalize(viewDir + uToLight)), 0.0);
    specular *= specular;
    specular *= specular;
    specular *= specular;
    specular *= specular;
    specular *= specular * 0.3;
    vec3 base = vColor.rgb;
    // Surface detail on what lies flat near the ground (the track, the verges): a soft, uneven weave
    // in world space, so the ground reads as a surface and its speed shows.
    if (n.y > 0.9 && vWorld.y < 0.45) {
        // Triangle waves rather than sines: a software renderer pays for every sine per pixel.
        float across = abs(fract(vWorld.x * 1.7) - 0.5);
        float weave = abs(fract(vWorld.z * 1.1 + across * 0.6) - 0.5);
        base *= 0.93 + 0.28 * weave * (0.6 + across);
    }
    vec3 lit = base * (ambient + uLightColor * diffuse) + uLightColor * specular * (1.0 - vEmissive);
    lit = mix(lit, base * 1.1, vEmissive);  // already within 0..1
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
// A quad has one colour: flat, so the rasteriser does not interpolate it for every pixel.
flat out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Pictures and plain colours (the atlas's white place): one fetch of colour.
constexpr const char* kUiFragment = R"(
precision highp float;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Text and white pictures keep only their coverage, in one channel: a quarter of the memory of the
// same picture in colour, which would be white throughout anyway. A program of their own, rather than
// a choice in one shader, fetches one texture a pixel instead of both: a software renderer pays for
// every fetch on every pixel, taken or not.
constexpr const char* kUiMaskFragment = R"(
precision highp float;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uMask;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uMask, vUv).r); }
)";

// The sky's gradient is its vertices' colours alone, at the far plane: it is drawn after the
// opaque meshes and so shaded only where nothing stands. The 2D layer's fragment shader would fetch
// a texture on every pixel of the upper screen for nothing.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
precision highp float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

GlShader compile(GLenum kind, const char* body, std::string& error) {
    GlShader shader(glCreateShader(kind));
    // GL joins the two strings in order. The version line has to come first because GLSL allows
    // nothing but blanks and comments ahead of #version.
    const char* sources[] = {glslVersionLine(reinterpret_cast<const char*>(glGetString(GL_VERSION))), body};
    glShaderSource(shader.get(), 2, sources, nullptr);
    glCompileShader(shader.get());
    GLint ok = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so it reads as an empty string even if the driver writes no log; a longer
        // log is cut to 1023 characters.
        char log[1024] = {};
        glGetShaderInfoLog(shader.get(), sizeof log, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        return {};
    }
    return shader;
}

// The vertex shader goes first and a failure stops there, so when both bodies are broken error
// describes the vertex one.
GlProgram link(const char* vertex, const char* fragment, std::string& error) {
    GlShader vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs)
        return {};
    GlShader fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs)
        return {};
    GlProgram program(glCreateProgram());
    glAttachShader(program.get(), vs.get());
    glAttachShader(program.get(), fs.get());
    glLinkProgram(program.get());
    // Mismatches between the stages, such as an input declared with another type than the matching
    // output, show up here and not in compile, which sees one body at a time.
    GLint ok = 0;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program.get(), sizeof log, nullptr, log);
        error = std::string("the shaders do not link: ") + log;
        return {};
    }
    return program;
}

}  // namespace

GlProgram buildMeshProgram(std::string& error) {
    return link(kMeshVertex, kMeshFragment, error);
}

GlProgram buildUiProgram(std::string& error) {
    return link(kUiVertex, kUiFragment, error);
}

GlProgram buildUiMaskProgram(std::string& error) {
    return link(kUiVertex, kUiMaskFragment, error);
}

GlProgram buildSkyProgram(std::string& error) {
    return link(kSkyVertex, kSkyFragment, error);
}

std::vector<ShaderSource> shaderSources() {
    return {{"mesh", true, kMeshVertex}, {"mesh", false, kMeshFragment},      {"ui", true, kUiVertex},
            {"ui", false, kUiFragment},  {"ui-mask", false, kUiMaskFragment}, {"sky", true, kSkyVertex},
            {"sky", false, kSkyFragment}};
}

}  // namespace engine::sdl
