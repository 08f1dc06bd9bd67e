// The renderer's 3D pass: the scene's meshes in their animators' poses and the particle bursts, gathered
// into per-shape instance lists and drawn lit and fogged.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/GlColor.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::sdl {

namespace {

float maxAxisScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

bool degenerate(const Mat4& m) {
    constexpr float kTiny = 1e-6f;
    return glm::length(Vec3(m[0])) < kTiny || glm::length(Vec3(m[1])) < kTiny ||
           glm::length(Vec3(m[2])) < kTiny;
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
float unitRandom(uint32_t seed, uint32_t salt) {
    return float(mix(seed * 0x9e3779b9U + salt) & 0xffffff) / float(0x1000000);
}

// The level of detail for a shape whose bounding radius covers this many pixels on the screen: the
// finest one only where its outline would show its corners. Each level's outline strays from the
// true curve by about half a pixel at most where it starts (12 sides at 16 pixels, 8 at 6), so a
// shape's look holds as it shrinks; most things far down the track are a few pixels across, and
// each triangle costs the software renderer its binning memory and time whatever its size.
int detailFor(PrimitiveShape shape, float radiusPixels) {
    const int level = radiusPixels >= 60 ? 0 : radiusPixels >= 16 ? 1 : radiusPixels >= 6 ? 2 : 3;
    return std::min(level, detailLevels(shape) - 1);
}

// Opaque shapes are drawn small ones first and the boxes, which make the ground, last, each shape's
// nearest first: the depth test then turns away the hidden pixels before they are shaded.
constexpr PrimitiveShape kOpaqueOrder[] = {PrimitiveShape::Sphere,   PrimitiveShape::Cone,
                                           PrimitiveShape::Cylinder, PrimitiveShape::Ring,
                                           PrimitiveShape::Plane,    PrimitiveShape::Box};

}  // namespace

void GlRenderer::collectScene(Runtime& runtime, const View& view) {
    for (auto& list : opaque_)
        list.clear();
    transparent_.clear();
    Scene* scene = runtime.activeScene();
    if (!scene)
        return;
    for (GameObject* root : scene->roots())
        visit(runtime, *root, Mat4(1), view);
}

void GlRenderer::visit(Runtime& runtime, GameObject& object, const Mat4& parentWorld, const View& view) {
    if (!object.activeSelf())
        return;
    Mat4 world = parentWorld * object.drawnLocalMatrix(alpha_);
    // A zero scale hides the object and, through the product, everything under it.
    if (degenerate(world))
        return;
    for (const auto& component : object.components()) {
        if (auto* animator = dynamic_cast<const Animator*>(component.get());
            animator && animator->enabled()) {
            world = world * animator->pose();
            break;
        }
    }
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (auto* mesh = dynamic_cast<const MeshRenderer*>(c)) {
            if (mesh->visible)
                addInstance(mesh->shape, world, mesh->color, mesh->emissive, view, true);
        } else if (auto* burst = dynamic_cast<const ParticleBurst*>(c)) {
            if (burst->enabled())
                addBurst(runtime, *burst, world, view);
        }
    }
    for (GameObject* child : object.children())
        visit(runtime, *child, world, view);
}

void GlRenderer::addInstance(PrimitiveShape shape, const Mat4& model, Color color, float emissive,
                             const View& view, bool cull) {
    if (color.a <= 0.001f)
        return;
    const Vec3 centre(model[3]);
    const float scale = maxAxisScale(model);
    if (cull) {
        const float radius = 0.87f * scale;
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
    const float depth = (view.view * Vec4(centre, 1)).z;
    const int detail = detailFor(shape, 0.5f * scale * view.pixelsPerUnit / std::max(depth, 0.05f));
    if (color.a < 0.999f)
        transparent_.push_back({shape, detail, instance, depth});
    else
        opaque_[size_t(shape) * kDetailLevels + size_t(detail)].push_back(
            {depth, uint32_t(stats_.meshesDrawn), instance});
}

void GlRenderer::addBurst(Runtime& runtime, const ParticleBurst& burst, const Mat4& world, const View& view) {
    const double t = runtime.time().time() - burst.startTime();
    if (t < 0 || t > burst.lifetime || burst.count <= 0 || burst.lifetime <= 0)
        return;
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
        const Vec3 spinAxis =
            glm::normalize(Vec3(unitRandom(seed, salt + 3) - 0.5f, 0.5f, unitRandom(seed, salt + 4)));
        Mat4 m = glm::translate(Mat4(1), p);
        m = glm::rotate(m, ft * 9.0f + unitRandom(seed, salt + 5) * 6.0f, spinAxis);
        m = glm::scale(m, Vec3(size));
        const float shade = 0.75f + 0.5f * unitRandom(seed, salt + 6);
        addInstance(PrimitiveShape::Box, m, scaled(burst.color, shade), 0.5f, view, false);
    }
}

void GlRenderer::drawInstances(PrimitiveShape shape, int detail, const Instance* instances, size_t count) {
    if (count == 0)
        return;
    const MeshBuffers& m = meshes_[size_t(shape)][size_t(detail)];
    glBindVertexArray(m.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
    // Orphan the old contents so the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(Instance)), instances);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++stats_.drawCalls;
    stats_.trianglesDrawn += int(m.indexCount / 3 * GLsizei(count));
}

void GlRenderer::drawScene(Runtime& runtime, const View& view) {
    Vec3 toLight = glm::normalize(Vec3(-0.3f, 1.0f, -0.5f));
    Color lightColor = Color::white(), ambient = Color::rgb(90, 70, 90);
    float intensity = 1;
    Vec2 fog(30, 70);
    Color fogColor = Color::rgb(20, 12, 24);
    if (Scene* scene = runtime.activeScene()) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy())
                continue;
            if (auto* light = object->getComponent<Light>()) {
                if (glm::length(light->direction) > 0)
                    toLight = -glm::normalize(light->direction);
                lightColor = light->color;
                intensity = light->intensity;
                ambient = light->ambient;
                break;
            }
        }
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy())
                continue;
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
    glUniform3f(meshLightColor_, lightColor.r * intensity, lightColor.g * intensity,
                lightColor.b * intensity);
    glUniform3f(meshAmbient_, ambient.r, ambient.g, ambient.b);
    glUniform2f(meshFog_, fog.x, fog.y);
    glUniform3f(meshFogColor_, fogColor.r, fogColor.g, fogColor.b);
    glUniform3f(meshEye_, view.eye.x, view.eye.y, view.eye.z);
    for (const PrimitiveShape shape : kOpaqueOrder) {
        for (int detail = 0; detail < kDetailLevels; ++detail) {
            std::vector<Opaque>& list = opaque_[size_t(shape) * kDetailLevels + size_t(detail)];
            if (list.empty())
                continue;
            std::sort(list.begin(), list.end(), [](const Opaque& a, const Opaque& b) {
                return a.depth < b.depth || (a.depth == b.depth && a.order < b.order);
            });
            batch_.clear();
            for (const Opaque& o : list)
                batch_.push_back(o.instance);
            drawInstances(shape, detail, batch_.data(), batch_.size());
        }
    }
    // Behind everything opaque and under everything see-through: only the pixels left bare pay for it.
    if (sky_) {
        drawSky(*sky_, view);
        glUseProgram(meshProgram_.get());
    }

    if (!transparent_.empty()) {
        // Far to near, without writing depth, so see-through things (the shield) blend over what is behind.
        std::stable_sort(transparent_.begin(), transparent_.end(),
                         [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Transparent& t : transparent_)
            drawInstances(t.shape, t.detail, &t.instance, 1);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace engine::sdl
