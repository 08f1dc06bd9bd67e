/*
 * Draws a frame with OpenGL in layers: the 3D scene seen by the first active camera, then widgets,
 * GUI, scene fade and performance overlay, each over the last. create() builds the programs,
 * vertex layouts and shared buffers once and needs a current GL context, as do the other GL calls
 * here. render() then works out a View, from which the scene is collected and drawn, and keeps
 * per-frame state such as stats_, alpha_ and sky_ in members. readPixels() copies the result out,
 * sized by the last setViewport().
 */
#include "engine/backend/sdl/GlRenderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/backend/sdl/GlShaders.h"
#include "engine/backend/sdl/Meshes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#ifndef TB_FONT_PATH
#define TB_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef TB_FONT_BOLD_PATH
#define TB_FONT_BOLD_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace engine::sdl {

// The object stays at one heap address, which the callback given to text_ in init() relies on, as
// it captures `this`. A failed init() leaves a half-built renderer that is destroyed here, with
// the reason in `error`.
std::unique_ptr<GlRenderer> GlRenderer::create(std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->init(error))
        return nullptr;
    return r;
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(std::string& error) {
    meshProgram_ = buildMeshProgram(error);
    if (!meshProgram_)
        return false;
    uiProgram_ = buildUiProgram(error);
    if (!uiProgram_)
        return false;
    uiMaskProgram_ = buildUiMaskProgram(error);
    if (!uiMaskProgram_)
        return false;
    skyProgram_ = buildSkyProgram(error);
    if (!skyProgram_)
        return false;
    const GLuint mp = meshProgram_.get();
    meshViewProj_ = glGetUniformLocation(mp, "uViewProjection");
    meshLightDir_ = glGetUniformLocation(mp, "uToLight");
    meshLightColor_ = glGetUniformLocation(mp, "uLightColor");
    meshAmbient_ = glGetUniformLocation(mp, "uAmbient");
    meshFog_ = glGetUniformLocation(mp, "uFog");
    meshFogColor_ = glGetUniformLocation(mp, "uFogColor");
    meshEye_ = glGetUniformLocation(mp, "uEye");
    uiScreen_ = glGetUniformLocation(uiProgram_.get(), "uScreen");
    uiMaskScreen_ = glGetUniformLocation(uiMaskProgram_.get(), "uScreen");
    skyScreen_ = glGetUniformLocation(skyProgram_.get(), "uScreen");
    // glUniform1i acts on the program in use, hence the switching. The sampler settings stay with
    // the programs: uTexture reads texture unit 0 and uMask unit 1.
    glUseProgram(uiProgram_.get());
    glUniform1i(glGetUniformLocation(uiProgram_.get(), "uTexture"), 0);
    glUseProgram(uiMaskProgram_.get());
    glUniform1i(glGetUniformLocation(uiMaskProgram_.get(), "uMask"), 1);
    glUseProgram(0);

    static_assert(sizeof(Instance) == 120, "instance layout is read by the vertex shader");
    instanceBuffer_ = makeBuffer();
    for (int s = 0; s < 6; ++s) {
        for (int detail = 0; detail < detailLevels(PrimitiveShape(s)); ++detail) {
            const MeshData data = buildPrimitive(PrimitiveShape(s), detail);
            MeshBuffers& m = meshes_[size_t(s)][size_t(detail)];
            m.vao = makeVertexArray();
            m.vertices = makeBuffer();
            m.indices = makeBuffer();
            m.indexCount = GLsizei(data.indices.size());
            glBindVertexArray(m.vao.get());
            glBindBuffer(GL_ARRAY_BUFFER, m.vertices.get());
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<const void*>(sizeof(Vec3)));
            // The vertex array remembers this binding, so it must be made while m.vao is bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.get());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            // An attribute keeps the buffer that is bound when its pointer is set: 0 and 1 read
            // this mesh's vertices, while those below read the one instance buffer that all meshes
            // share.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
            struct Attr {
                GLuint location;
                GLint size;
                size_t offset;
            };
            // Byte offsets into Instance: four vec4 fill 0 to 63, three vec3 start at 64, 76 and
            // 88, a vec4 at 100 and a float at 116, which ends at 120, the size asserted above. A
            // change to Instance must be made here and in the vertex shader too.
            const Attr attrs[] = {{2, 4, 0},  {3, 4, 16}, {4, 4, 32},  {5, 4, 48},  {6, 3, 64},
                                  {7, 3, 76}, {8, 3, 88}, {9, 4, 100}, {10, 1, 116}};
            for (const Attr& a : attrs) {
                glEnableVertexAttribArray(a.location);
                glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<const void*>(a.offset));
                // Steps once per instance instead of once per vertex.
                glVertexAttribDivisor(a.location, 1);
            }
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

    atlas_ = std::make_unique<TextureAtlas>();
    text_ = std::make_unique<TextCache>(TB_FONT_PATH, TB_FONT_BOLD_PATH, [this] { flush2D(); });
    // One check covers the calls above, since GL holds an error until it is asked for.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "the renderer could not set up its buffers (GL error " + std::to_string(e) + ")";
        return false;
    }
    return true;
}

void GlRenderer::setViewport(int width, int height) {
    // At least one pixel each way, so the aspect ratio never divides by zero.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void GlRenderer::render(Runtime& runtime) {
    stats_ = {};
    glViewport(0, 0, width_, height_);
    View view;
    Color background = Color::rgb(20, 12, 24);
    const Camera* camera = nullptr;
    if (Scene* scene = runtime.activeScene()) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy())
                continue;
            if (auto* c = object->getComponent<Camera>()) {
                camera = c;
                break;
            }
        }
    }
    // Between fixed steps, as every mesh is drawn (see GameObject::drawnLocalMatrix).
    alpha_ = runtime.interpolation() ? runtime.interpolationAlpha() : 1.0f;
    if (camera) {
        const Mat4 world = camera->gameObject().drawnWorldMatrix(alpha_);
        // Dividing the scale out of the columns leaves a pure rotation, which quat_cast needs.
        const glm::mat3 axes(glm::normalize(Vec3(world[0])), glm::normalize(Vec3(world[1])),
                             glm::normalize(Vec3(world[2])));
        const Quat q = glm::normalize(glm::quat_cast(axes));
        // The shake is turned with the camera, so its x is sideways on the screen wherever the
        // camera looks.
        view.eye = Vec3(world[3]) + q * camera->shake;
        view.view = glm::lookAtLH(view.eye, view.eye + q * Vec3(0, 0, 1), q * Vec3(0, 1, 0));
        view.projection =
            glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), float(width_) / float(height_),
                                  camera->nearPlane, camera->farPlane);
        view.viewProjection = view.projection * view.view;
        // Pixels covered by one unit at distance 1: with a 60 degree field of view and 1080 rows,
        // 1.732 * 540 is about 935. Divide by the depth for things farther off.
        view.pixelsPerUnit = view.projection[1][1] * float(height_) / 2;
        const Mat4& m = view.viewProjection;
        // glm indexes by column first, so each row is gathered across the columns.
        const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // A point is inside where x, y and z lie between -w and w, and each bound gives a plane
        // whose dot product with (p, 1) is then not negative. The order is left, right, bottom,
        // top, near, far. They are not normalised, so the product is not a distance.
        view.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
        view.have = true;
        background = camera->background;
        // Under a sky the clear is the land's colour; the sky itself is painted above the horizon only.
        if (camera->skyTop.a > 0 && camera->groundColor.a > 0)
            background = camera->groundColor;
    }
    glClearColor(background.r, background.g, background.b, 1);
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    sky_ = view.have && camera->skyTop.a > 0 ? camera : nullptr;
    if (view.have) {
        collectScene(runtime, view);
        drawScene(runtime, view);
    }
    drawWidgets(runtime);
    drawGui(runtime);
    // The change of scene, over everything, as the fader looks: black at that opacity.
    if (const float fade = runtime.sceneFadeOpacity(); fade > 0)
        quad(0, {0, 0, float(width_), float(height_)}, Color{0, 0, 0, fade});
    // Sends out the 2D quads still gathered, the fade among them, before the counters are read.
    flush2D();
    // Counted before the overlay, which shows them and should not count itself.
    runtime.perf().setRenderCounts(stats_.drawCalls, stats_.meshesDrawn);
    if (runtime.perf().visible()) {
        drawPerfOverlay(runtime);
        flush2D();
    }

    // Forget textures whose pictures are gone.
    std::erase_if(textures_, [](const auto& kv) { return kv.second.source.expired(); });
    text_->endFrame();
}

void GlRenderer::drawSky(const Camera& camera, const View& view) {
    // The horizon is where a far point straight ahead at eye height lands on the screen.
    const Vec3 forward = Vec3(glm::inverse(view.view)[2]);
    Vec3 flat(forward.x, 0, forward.z);
    // Looking straight up or down leaves no heading to normalise, so one is picked.
    if (glm::length(flat) < 1e-4f)
        flat = Vec3(0, 0, 1);
    const Vec4 clip =
        view.projection * view.view * Vec4(view.eye + glm::normalize(flat) * camera.farPlane * 0.95f, 1);
    // A point not in front of the camera has no usable projection; 1 puts the horizon at the top
    // edge.
    const float ndcY = clip.w > 0 ? clip.y / clip.w : 1;
    const float h = float(height_);
    // From GL's upward -1..1 to pixels down from the top: on 1080 rows, 0.5 becomes 270.
    const float horizon = std::clamp((1 - ndcY) / 2 * h, 1.0f, h - 1);
    const Color top = camera.skyTop, low = camera.background;
    const Color land = camera.groundColor.a > 0 ? camera.groundColor : low;
    const auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
    };
    const Color glow = mix(low, Color::white(), 0.18f);
    // Down the screen: the sky's top, a lighter band just over the horizon, the fog's colour at the
    // horizon, then the land.
    const float w = float(width_);
    // Below a short blend under the horizon, the land is the frame's clear colour: painting only the
    // upper part keeps the sky's cost to a third of the screen on a software renderer.
    const float ys[] = {0, horizon * 0.85f, horizon, std::min(h, horizon + h * 0.1f)};
    // One colour for each edge in ys: with 1080 rows and the horizon at 540, the edges lie at 0,
    // 459, 540 and 648.
    const Color cs[] = {top, glow, low, land};
    std::vector<UiVertex> strip;
    for (int i = 0; i < 3; ++i) {
        if (ys[i + 1] <= ys[i])
            continue;
        const Color a = cs[i], b = cs[i + 1];
        const UiVertex p0{0, ys[i], 0, 0, a.r, a.g, a.b, 1}, p1{w, ys[i], 1, 0, a.r, a.g, a.b, 1};
        const UiVertex p2{w, ys[i + 1], 1, 1, b.r, b.g, b.b, 1}, p3{0, ys[i + 1], 0, 1, b.r, b.g, b.b, 1};
        strip.insert(strip.end(), {p0, p1, p2, p0, p2, p3});
    }
    glDisable(GL_BLEND);
    // The cleared depth equals the far plane's, so GL_LESS would reject the sky. Whatever was
    // drawn nearer still hides it, and with depth writes off the sky hides nothing itself.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The 2D layer's vertices, at the far plane, through a program that only passes their colour on.
    glUseProgram(skyProgram_.get());
    glUniform2f(skyScreen_, float(width_), float(height_));
    glBindVertexArray(uiVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(strip.size() * sizeof(UiVertex)), strip.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(strip.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    // Back to depth writes, GL_LESS and culling for what is drawn next; blending stays off.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

bool GlRenderer::readPixels(std::vector<uint8_t>& rgb, int& width, int& height) const {
    width = width_;
    height = height_;
    std::vector<uint8_t> rgba(size_t(width_) * size_t(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the frame only until the buffers are swapped, so call this before the
    // swap.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // On failure `rgb` is untouched, though width and height are already set.
    if (glGetError() != GL_NO_ERROR)
        return false;
    rgb.resize(size_t(width_) * size_t(height_) * 3);
    // GL rows start at the bottom; the picture's rows start at the top.
    for (int y = 0; y < height_; ++y) {
        // With 1080 rows, picture row 0 comes from GL row 1079; alpha is dropped on the way.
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
