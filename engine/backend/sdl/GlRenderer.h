#pragma once

// Draws a frame of the runtime with OpenGL 3.3 core: the scene's primitive meshes lit by one
// directional light with ambient and fog, in the poses their animators hold, particle bursts, then
// the retained widgets and the immediate-mode GUI's draw list over it. Every mesh of one shape is
// drawn in one instanced call, which batches static scenery and moving objects alike.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl/GlHandles.h"
#include "engine/backend/sdl/Meshes.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/TextureAtlas.h"
#include "engine/core/Math.h"
#include "engine/core/Renderables.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"

namespace engine {
class GameObject;
class Scene;
struct UiDrawItem;
}  // namespace engine

namespace engine::sdl {

struct RendererStats {
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int drawCalls = 0;
    int guiQuads = 0;
    int trianglesDrawn = 0;  // of the 3D pass
};

class GlRenderer final : public Renderer {
public:
    // Null, with `error` set, when the shaders do not build on this context.
    static std::unique_ptr<GlRenderer> create(std::string& error);
    ~GlRenderer() override;

    void render(Runtime& runtime) override;
    // The drawable's size in pixels; the viewport and the 2D layer follow it.
    void setViewport(int width, int height);
    const RendererStats& stats() const { return stats_; }
    // Reads the frame just drawn (before it is presented): RGB rows from the top.
    bool readPixels(std::vector<uint8_t>& rgb, int& width, int& height) const;

private:
    GlRenderer() = default;
    bool init(std::string& error);

    struct Instance {
        Mat4 model;
        Vec3 normal0, normal1, normal2;  // columns of the normal matrix
        Color color;
        float emissive;
    };
    struct Opaque {
        float depth;     // from the eye, along the view
        uint32_t order;  // in the scene, so shapes at one depth keep their order from frame to frame
        Instance instance;
    };
    struct Transparent {
        PrimitiveShape shape;
        int detail;
        Instance instance;
        float depth;
    };
    struct View {
        Mat4 view{1}, projection{1}, viewProjection{1};
        Vec3 eye{0};
        float pixelsPerUnit = 1;  // on the screen, of a length one unit in front of the eye
        std::array<Vec4, 6> planes{};
        bool have = false;
    };

    void collectScene(Runtime& runtime, const View& view);
    void visit(Runtime& runtime, GameObject& object, const Mat4& parentWorld, const View& view);
    void addInstance(PrimitiveShape shape, const Mat4& model, Color color, float emissive, const View& view,
                     bool cull);
    void addBurst(Runtime& runtime, const ParticleBurst& burst, const Mat4& world, const View& view);
    void drawScene(Runtime& runtime, const View& view);
    void drawInstances(PrimitiveShape shape, int detail, const Instance* instances, size_t count);

    // --- 2D layer -----------------------------------------------------------------------------------
    void drawWidgets(Runtime& runtime);
    void drawGui(Runtime& runtime);
    // Above everything else, the GUI included, on every device.
    void drawPerfOverlay(Runtime& runtime);
    struct Painted {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    // A GL texture as the 2D pass draws it: a mask holds coverage alone, in its red channel; a
    // picture in the atlas is the part of it given by its texture coordinates.
    struct UiTexture {
        UiTexture(GLuint n = 0, bool m = false) : name(n), mask(m) {}
        GLuint name;
        bool mask;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        // Where the picture is painted, in its own coordinates (0 to 1): outside it, every pixel
        // of the picture is transparent, and a quad is cut to it.
        Painted painted;
        explicit operator bool() const { return name != 0; }
    };
    UiTexture inAtlas(const AtlasPlace& place, const Painted& painted) const;
    static Painted paintedBounds(const std::vector<uint8_t>& rgba, int width, int height);
    UiTexture textureFor(const TextureRef& texture);
    void quad(UiTexture texture, Rect r, Color c, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    // The focus mark around a button of that corner radius (pixels), rounded as the button is.
    void focusFrame(Rect r, float cornerRadius);
    void text(const std::string& s, Rect r, int pixelSize, float stretchX, bool bold, bool wrap,
              TextAnchor anchor, Color c);
    void flush2D();
    void drawSky(const Camera& camera, const View& view);

    GlProgram meshProgram_, uiProgram_, uiMaskProgram_, skyProgram_;
    const Camera* sky_ = nullptr;  // this frame's camera when it has a sky
    struct MeshBuffers {
        GlVertexArray vao;
        GlBuffer vertices, indices;
        GLsizei indexCount = 0;
    };
    std::array<std::array<MeshBuffers, kDetailLevels>, 6> meshes_;
    GlBuffer instanceBuffer_;
    GlVertexArray uiVao_;
    GlBuffer uiBuffer_;
    GlTexture white_;
    std::unique_ptr<TextCache> text_;

    struct UploadedTexture {
        std::weak_ptr<const Texture> source;
        GlTexture texture;  // none for a picture in the atlas
        bool mask = false;
        std::optional<AtlasPlace> place;  // in the atlas
        Painted painted;
    };
    std::map<uint64_t, UploadedTexture> textures_;
    std::map<std::pair<int, int>, TextureRef> rings_;  // focus rings by radius and thickness

    // By shape and level of detail.
    std::array<std::vector<Opaque>, 6 * kDetailLevels> opaque_;
    std::vector<Instance> batch_;
    std::vector<Transparent> transparent_;

    struct UiVertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    std::vector<UiVertex> uiVertices_;
    // Runs of the queued vertices drawn by one program: of colour or of coverage.
    struct UiRun {
        size_t first;
        bool mask;
    };
    std::vector<UiRun> uiRuns_;
    // What the queued quads sample: colours from one texture, coverage from another. Pictures share
    // the atlas, so a screen of them and their labels goes in a few calls.
    GLuint uiColorTexture_ = 0, uiMaskTexture_ = 0;
    std::unique_ptr<TextureAtlas> atlas_;

    int width_ = 1, height_ = 1;
    float alpha_ = 1;  // how far this frame is between the last two fixed steps
    RendererStats stats_;
    GLint meshViewProj_ = -1, meshLightDir_ = -1, meshLightColor_ = -1, meshAmbient_ = -1, meshFog_ = -1,
          meshFogColor_ = -1, meshEye_ = -1;
    GLint uiScreen_ = -1, uiMaskScreen_ = -1, skyScreen_ = -1;
};

}  // namespace engine::sdl
