#include "engine/backend/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/Meshes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"

#ifndef TB_FONT_PATH
#define TB_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef TB_FONT_BOLD_PATH
#define TB_FONT_BOLD_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace engine::sdl {

namespace {

// The shader bodies stay within what OpenGL ES 3.0 accepts; only the version line differs there.
constexpr const char* kVersion = "#version 330 core\n";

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
out vec4 vColor;
out float vEmissive;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = aColor;
    vEmissive = aEmissive;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in float vEmissive;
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
    float specular = pow(max(dot(n, normalize(viewDir + uToLight)), 0.0), 32.0) * 0.3;
    vec3 base = vColor.rgb;
    vec3 lit = base * (ambient + uLightColor * diffuse) + uLightColor * specular * (1.0 - vEmissive);
    lit = mix(lit, base * 1.1, clamp(vEmissive, 0.0, 1.0));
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
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

GlShader compile(GLenum kind, const char* body, std::string& error) {
    GlShader shader(glCreateShader(kind));
    const char* sources[] = {kVersion, body};
    glShaderSource(shader.get(), 2, sources, nullptr);
    glCompileShader(shader.get());
    GLint ok = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader.get(), sizeof log, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        return {};
    }
    return shader;
}

GlProgram link(const char* vertex, const char* fragment, std::string& error) {
    GlShader vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return {};
    GlShader fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) return {};
    GlProgram program(glCreateProgram());
    glAttachShader(program.get(), vs.get());
    glAttachShader(program.get(), fs.get());
    glLinkProgram(program.get());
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

float maxAxisScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

bool degenerate(const Mat4& m) {
    constexpr float kTiny = 1e-6f;
    return glm::length(Vec3(m[0])) < kTiny || glm::length(Vec3(m[1])) < kTiny || glm::length(Vec3(m[2])) < kTiny;
}

// A small integer hash, so particle pieces fly the same way on every run.
uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float unitRandom(uint32_t seed, uint32_t salt) { return float(mix(seed * 0x9e3779b9U + salt) & 0xffffff) / float(0x1000000); }

Color scaled(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Rect screenRectOf(const GuiDrawCommand& cmd) {
    const Vec4 a = cmd.matrix * Vec4(cmd.rect.x, cmd.rect.y, 0, 1);
    const Vec4 b = cmd.matrix * Vec4(cmd.rect.x + cmd.rect.width, cmd.rect.y + cmd.rect.height, 0, 1);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->init(error)) return nullptr;
    return r;
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(std::string& error) {
    meshProgram_ = link(kMeshVertex, kMeshFragment, error);
    if (!meshProgram_) return false;
    uiProgram_ = link(kUiVertex, kUiFragment, error);
    if (!uiProgram_) return false;
    const GLuint mp = meshProgram_.get();
    meshViewProj_ = glGetUniformLocation(mp, "uViewProjection");
    meshLightDir_ = glGetUniformLocation(mp, "uToLight");
    meshLightColor_ = glGetUniformLocation(mp, "uLightColor");
    meshAmbient_ = glGetUniformLocation(mp, "uAmbient");
    meshFog_ = glGetUniformLocation(mp, "uFog");
    meshFogColor_ = glGetUniformLocation(mp, "uFogColor");
    meshEye_ = glGetUniformLocation(mp, "uEye");
    uiScreen_ = glGetUniformLocation(uiProgram_.get(), "uScreen");

    static_assert(sizeof(Instance) == 120, "instance layout is read by the vertex shader");
    instanceBuffer_ = makeBuffer();
    for (int s = 0; s < 6; ++s) {
        const MeshData data = buildPrimitive(PrimitiveShape(s));
        MeshBuffers& m = meshes_[size_t(s)];
        m.vao = makeVertexArray();
        m.vertices = makeBuffer();
        m.indices = makeBuffer();
        m.indexCount = GLsizei(data.indices.size());
        glBindVertexArray(m.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices.get());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(sizeof(Vec3)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
        struct Attr {
            GLuint location;
            GLint size;
            size_t offset;
        };
        const Attr attrs[] = {{2, 4, 0},  {3, 4, 16}, {4, 4, 32},  {5, 4, 48},  {6, 3, 64},
                              {7, 3, 76}, {8, 3, 88}, {9, 4, 100}, {10, 1, 116}};
        for (const Attr& a : attrs) {
            glEnableVertexAttribArray(a.location);
            glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(a.offset));
            glVertexAttribDivisor(a.location, 1);
        }
    }

    uiVao_ = makeVertexArray();
    uiBuffer_ = makeBuffer();
    glBindVertexArray(uiVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(16));
    glBindVertexArray(0);

    white_ = makeTexture();
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    text_ = std::make_unique<TextCache>(TB_FONT_PATH, TB_FONT_BOLD_PATH);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "the renderer could not set up its buffers (GL error " + std::to_string(e) + ")";
        return false;
    }
    return true;
}

void GlRenderer::setViewport(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// --- the 3D scene -------------------------------------------------------------------------------------

void GlRenderer::render(Runtime& runtime) {
    ++frame_;
    stats_ = {};
    glViewport(0, 0, width_, height_);
    View view;
    Color background = Color::rgb(20, 12, 24);
    const Camera* camera = nullptr;
    if (Scene* scene = runtime.activeScene()) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy()) continue;
            if (auto* c = object->getComponent<Camera>()) {
                camera = c;
                break;
            }
        }
    }
    if (camera) {
        const GameObject& o = camera->gameObject();
        const Quat q = o.rotation();
        view.eye = o.position();
        view.view = glm::lookAtLH(view.eye, view.eye + q * Vec3(0, 0, 1), q * Vec3(0, 1, 0));
        view.projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), float(width_) / float(height_),
                                                camera->nearPlane, camera->farPlane);
        view.viewProjection = view.projection * view.view;
        const Mat4& m = view.viewProjection;
        const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        view.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
        view.have = true;
        background = camera->background;
    }
    glClearColor(background.r, background.g, background.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (view.have) {
        collectScene(runtime, view);
        drawScene(runtime, view);
    }
    drawWidgets(runtime);
    drawGui(runtime);
    flush2D();

    // Forget textures whose pictures are gone, and animators that left with their scene.
    std::erase_if(textures_, [](const auto& kv) { return kv.second.source.expired(); });
    std::erase_if(animations_, [this](const auto& kv) { return kv.second.seenFrame != frame_; });
    text_->endFrame();
}

void GlRenderer::collectScene(Runtime& runtime, const View& view) {
    for (auto& list : opaque_) list.clear();
    transparent_.clear();
    Scene* scene = runtime.activeScene();
    if (!scene) return;
    for (GameObject* root : scene->roots()) visit(runtime, *root, Mat4(1), view);
}

void GlRenderer::visit(Runtime& runtime, GameObject& object, const Mat4& parentWorld, const View& view) {
    if (!object.activeSelf()) return;
    Mat4 world = parentWorld * object.localMatrix();
    // A zero scale hides the object and, through the product, everything under it.
    if (degenerate(world)) return;
    for (const auto& component : object.components()) {
        if (auto* animator = dynamic_cast<const Animator*>(component.get()); animator && animator->enabled()) {
            world = world * animationMotion(*animator);
            break;
        }
    }
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (auto* mesh = dynamic_cast<const MeshRenderer*>(c)) {
            if (mesh->visible) addInstance(mesh->shape, world, mesh->color, mesh->emissive, view, true);
        } else if (auto* burst = dynamic_cast<const ParticleBurst*>(c)) {
            if (burst->enabled()) addBurst(runtime, *burst, world, view);
        }
    }
    for (GameObject* child : object.children()) visit(runtime, *child, world, view);
}

Mat4 GlRenderer::animationMotion(const Animator& animator) {
    AnimationState& state = animations_[&animator];
    // A new animator at the address of one that went away starts afresh.
    if (state.owner.expired() || state.owner.lock().get() != &animator) {
        state = {};
        state.owner = const_cast<Animator&>(animator).weak_from_this();
    }
    state.seenFrame = frame_;
    const double phase = animator.phase;
    const bool dead = animator.GetInteger("dead") != 0;
    const bool finish = animator.GetInteger("finish") != 0;
    const bool run = animator.GetInteger("run") != 0;
    if (!dead) state.deadSince = -1;
    else if (state.deadSince < 0) state.deadSince = phase;
    if (!finish) state.finishSince = -1;
    else if (state.finishSince < 0) state.finishSince = phase;

    Mat4 m(1);
    if (dead) {
        // Topples forward onto the track, pivoting at the feet.
        const float k = float(std::clamp((phase - state.deadSince) / 0.5, 0.0, 1.0));
        const float eased = 1 - (1 - k) * (1 - k);
        m = glm::translate(m, Vec3(0, -0.5f, 0));
        m = glm::rotate(m, glm::radians(85.0f * eased), Vec3(1, 0, 0));
        m = glm::translate(m, Vec3(0, 0.5f, 0));
    } else if (finish) {
        const float t = float(phase - state.finishSince);
        const float hop = 0.45f * std::abs(std::sin(t * kPi * 2.4f));
        m = glm::translate(m, Vec3(0, hop, 0));
        m = glm::rotate(m, glm::radians(t * 300.0f), Vec3(0, 1, 0));
    } else if (run) {
        const float t = float(phase);
        const float stride = t * kPi * 2 * 1.8f;
        m = glm::translate(m, Vec3(0, 0.1f * std::abs(std::sin(stride)), 0));
        m = glm::rotate(m, glm::radians(10.0f), Vec3(1, 0, 0));
        m = glm::rotate(m, glm::radians(5.0f * std::sin(stride * 0.5f)), Vec3(0, 0, 1));
    } else {
        // Standing: a slow breath so an idle character does not look frozen.
        const float t = float(phase);
        m = glm::translate(m, Vec3(0, 0.02f * std::sin(t * 2.5f), 0));
    }
    return m;
}

void GlRenderer::addInstance(PrimitiveShape shape, const Mat4& model, Color color, float emissive, const View& view,
                             bool cull) {
    if (color.a <= 0.001f) return;
    const Vec3 centre(model[3]);
    if (cull) {
        const float radius = 0.87f * maxAxisScale(model);
        for (const Vec4& p : view.planes) {
            if (glm::dot(Vec3(p), centre) + p.w < -radius * glm::length(Vec3(p))) {
                ++stats_.meshesCulled;
                return;
            }
        }
    }
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
    Instance instance{model, normal[0], normal[1], normal[2], color, std::clamp(emissive, 0.0f, 1.0f)};
    ++stats_.meshesDrawn;
    if (color.a < 0.999f) {
        const float depth = (view.view * Vec4(centre, 1)).z;
        transparent_.push_back({shape, instance, depth});
    } else {
        opaque_[size_t(shape)].push_back(instance);
    }
}

void GlRenderer::addBurst(Runtime& runtime, const ParticleBurst& burst, const Mat4& world, const View& view) {
    const double t = runtime.time().time() - burst.startTime();
    if (t < 0 || t > burst.lifetime || burst.count <= 0 || burst.lifetime <= 0) return;
    const float ft = float(t);
    const float life = ft / burst.lifetime;
    const Vec3 origin(world[3]);
    const uint32_t seed = burst.seed();
    const int count = std::min(burst.count, 512);
    for (int i = 0; i < count; ++i) {
        const uint32_t salt = uint32_t(i) * 8u;
        const float theta = 2 * kPi * unitRandom(seed, salt);
        const float up = 0.15f + 0.85f * unitRandom(seed, salt + 1);  // mostly upward and outward
        const float side = std::sqrt(std::max(0.0f, 1 - up * up));
        const Vec3 dir(side * std::cos(theta), up, side * std::sin(theta));
        const float speed = burst.speed * (0.5f + 0.5f * unitRandom(seed, salt + 2));
        const Vec3 p = origin + dir * speed * ft + Vec3(0, 0.5f * burst.gravity * ft * ft, 0);
        const float size = burst.size * (1 - 0.7f * life);
        const Vec3 spinAxis = glm::normalize(Vec3(unitRandom(seed, salt + 3) - 0.5f, 0.5f, unitRandom(seed, salt + 4)));
        Mat4 m = glm::translate(Mat4(1), p);
        m = glm::rotate(m, ft * 9.0f + unitRandom(seed, salt + 5) * 6.0f, spinAxis);
        m = glm::scale(m, Vec3(size));
        const float shade = 0.75f + 0.5f * unitRandom(seed, salt + 6);
        addInstance(PrimitiveShape::Box, m, scaled(burst.color, shade), 0.5f, view, false);
    }
}

void GlRenderer::drawInstances(PrimitiveShape shape, const Instance* instances, size_t count) {
    if (count == 0) return;
    const MeshBuffers& m = meshes_[size_t(shape)];
    glBindVertexArray(m.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
    // Orphan the old contents so the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(Instance)), instances);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++stats_.drawCalls;
}

void GlRenderer::drawScene(Runtime& runtime, const View& view) {
    Vec3 toLight = glm::normalize(Vec3(-0.3f, 1.0f, -0.5f));
    Color lightColor = Color::white(), ambient = Color::rgb(90, 70, 90);
    float intensity = 1;
    Vec2 fog(30, 70);
    Color fogColor = Color::rgb(20, 12, 24);
    if (Scene* scene = runtime.activeScene()) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy()) continue;
            if (auto* light = object->getComponent<Light>()) {
                if (glm::length(light->direction) > 0) toLight = -glm::normalize(light->direction);
                lightColor = light->color;
                intensity = light->intensity;
                ambient = light->ambient;
                break;
            }
        }
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy()) continue;
            if (auto* camera = object->getComponent<Camera>()) {
                fog = Vec2(camera->fogStart, camera->fogEnd);
                fogColor = camera->background;
                break;
            }
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The projection keeps the world's left-handedness, so outward faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_.get());
    glUniformMatrix4fv(meshViewProj_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3f(meshLightDir_, toLight.x, toLight.y, toLight.z);
    glUniform3f(meshLightColor_, lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity);
    glUniform3f(meshAmbient_, ambient.r, ambient.g, ambient.b);
    glUniform2f(meshFog_, fog.x, fog.y);
    glUniform3f(meshFogColor_, fogColor.r, fogColor.g, fogColor.b);
    glUniform3f(meshEye_, view.eye.x, view.eye.y, view.eye.z);
    for (size_t s = 0; s < opaque_.size(); ++s) drawInstances(PrimitiveShape(s), opaque_[s].data(), opaque_[s].size());

    if (!transparent_.empty()) {
        // Far to near, without writing depth, so see-through things (the shield) blend over what is behind.
        std::stable_sort(transparent_.begin(), transparent_.end(),
                         [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Transparent& t : transparent_) drawInstances(t.shape, &t.instance, 1);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// --- the 2D layer ---------------------------------------------------------------------------------------

GLuint GlRenderer::textureFor(const TextureRef& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < size_t(texture->width) * size_t(texture->height) * 4)
        return 0;
    auto it = textures_.find(texture->id);
    if (it != textures_.end() && it->second.source.lock() == texture) return it->second.texture.get();
    UploadedTexture up{texture, makeTexture()};
    glBindTexture(GL_TEXTURE_2D, up.texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLuint name = up.texture.get();
    textures_[texture->id] = std::move(up);
    return name;
}

void GlRenderer::quad(GLuint texture, Rect r, Color c, float u0, float v0, float u1, float v1) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    if (texture == 0) texture = white_.get();
    if (texture != uiTexture_) {
        flush2D();
        uiTexture_ = texture;
    }
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const UiVertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
    const UiVertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    uiVertices_.insert(uiVertices_.end(), {a, b, d, a, d, e});
    ++stats_.guiQuads;
}

void GlRenderer::frameRect(Rect r, float t, Color c) {
    quad(0, {r.x, r.y, r.width, t}, c);
    quad(0, {r.x, r.y + r.height - t, r.width, t}, c);
    quad(0, {r.x, r.y + t, t, r.height - 2 * t}, c);
    quad(0, {r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

void GlRenderer::flush2D() {
    if (uiVertices_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_.get());
    glUniform2f(uiScreen_, float(width_), float(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, uiTexture_);
    glBindVertexArray(uiVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(uiVertices_.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    uiVertices_.clear();
}

void GlRenderer::text(const std::string& s, Rect r, int pixelSize, float stretchX, bool bold, bool wrap,
                      TextAnchor anchor, Color c) {
    if (s.empty() || c.a <= 0 || pixelSize <= 0) return;
    const int column = int(anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = int(anchor) / 3;     // 0 upper, 1 middle, 2 lower
    const int wrapWidth = wrap ? int(r.width / std::max(stretchX, 0.01f)) : 0;
    const TextTexture t = text_->get(s, pixelSize, bold, wrapWidth, column);
    if (!t.texture) return;
    const float w = float(t.width) * stretchX, h = float(t.height);
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - h) / 2 : r.y + r.height - h;
    // Whole pixels keep unstretched glyphs crisp.
    if (std::abs(stretchX - 1) < 0.001f) x = std::round(x);
    y = std::round(y);
    quad(t.texture, {x, y, w, h}, c);
}

void GlRenderer::drawWidgets(Runtime& runtime) {
    for (const UiDrawItem& item : runtime.ui().drawItems()) {
        switch (item.kind) {
            case UiDrawItem::Kind::Image:
                quad(textureFor(item.sprite), item.rect, item.color);
                break;
            case UiDrawItem::Kind::Text:
                text(item.text, item.rect, item.fontSize, 1, item.bold, true, item.alignment, item.color);
                break;
            case UiDrawItem::Kind::Button: {
                const GLuint sprite = textureFor(item.sprite);
                if (sprite) {
                    quad(sprite, item.rect, item.highlighted ? Color::white() : scaled(Color::white(), 0.85f));
                } else {
                    quad(0, item.rect, item.color);
                }
                if (item.highlighted) {
                    const float t = std::max(3.0f, std::min(item.rect.width, item.rect.height) * 0.05f);
                    frameRect(item.rect, t, Color::rgb(255, 236, 150));
                }
                break;
            }
        }
    }
}

void GlRenderer::drawGui(Runtime& runtime) {
    for (const GuiDrawCommand& cmd : runtime.gui().drawList()) {
        const Rect r = screenRectOf(cmd);
        const float sx = std::abs(cmd.matrix[0][0]), sy = std::abs(cmd.matrix[1][1]);
        const float stretchX = sy > 0 ? sx / sy : 1;
        const int pixelSize = int(std::lround(float(cmd.style.fontSize) * sy));
        const Color tint = cmd.tint;
        const GuiStyleState& state = cmd.hover && cmd.style.hover.background ? cmd.style.hover : cmd.style.normal;
        switch (cmd.kind) {
            case DrawKind::Texture:
                quad(textureFor(cmd.texture), r, tint);
                break;
            case DrawKind::Label:
                if (state.background) quad(textureFor(state.background), r, tint);
                text(cmd.text, r, pixelSize, stretchX, cmd.style.bold, cmd.style.wordWrap, cmd.style.alignment,
                     times(state.textColor, tint));
                break;
            case DrawKind::Box:
            case DrawKind::Button: {
                if (state.background) {
                    quad(textureFor(state.background), r, tint);
                } else if (!cmd.texture) {
                    // A text button or box without a picture still needs a face to be seen.
                    quad(0, r, times(cmd.kind == DrawKind::Box ? Color{0, 0, 0, 0.55f} : Color{0.16f, 0.12f, 0.22f, 0.85f},
                                     tint));
                }
                if (const GLuint image = textureFor(cmd.texture)) {
                    // Image buttons keep their picture's proportions inside the rectangle in layout
                    // units; the matrix then stretches the picture with the rest of the layout.
                    const float aspect = float(cmd.texture->width) / float(cmd.texture->height);
                    const Rect& l = cmd.rect;
                    float w = l.width, h = l.width / aspect;
                    if (h > l.height) {
                        h = l.height;
                        w = h * aspect;
                    }
                    GuiDrawCommand fitted;
                    fitted.matrix = cmd.matrix;
                    fitted.rect = {l.x + (l.width - w) / 2, l.y + (l.height - h) / 2, w, h};
                    quad(image, screenRectOf(fitted), tint);
                }
                const TextAnchor anchor = cmd.kind == DrawKind::Box ? TextAnchor::UpperCenter : cmd.style.alignment;
                text(cmd.text, r, pixelSize, stretchX, cmd.style.bold, cmd.style.wordWrap, anchor,
                     times(state.textColor, tint));
                if (cmd.kind == DrawKind::Button && cmd.hover && !cmd.style.hover.background && !cmd.texture)
                    quad(0, r, {1, 1, 1, 0.15f * tint.a});
                break;
            }
        }
    }
}

bool GlRenderer::readPixels(std::vector<uint8_t>& rgb, int& width, int& height) const {
    width = width_;
    height = height_;
    std::vector<uint8_t> rgba(size_t(width_) * size_t(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgb.resize(size_t(width_) * size_t(height_) * 3);
    // GL rows start at the bottom; the picture's rows start at the top.
    for (int y = 0; y < height_; ++y) {
        const uint8_t* src = rgba.data() + size_t(height_ - 1 - y) * size_t(width_) * 4;
        uint8_t* dst = rgb.data() + size_t(y) * size_t(width_) * 3;
        for (int x = 0; x < width_; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}

}  // namespace engine::sdl
