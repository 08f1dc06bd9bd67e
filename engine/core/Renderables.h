#pragma once

// Components that backends draw: primitive meshes with a colour, the camera, the light, particle-like
// bursts, and the animator, whose pose the game writes and the renderer draws.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Unit shapes, centred on the object's origin; the object's scale sizes them.
//   Box: 1 x 1 x 1.  Sphere: diameter 1.  Cylinder: diameter 1, height 1 along y, capped.
//   Plane: 1 x 1 in x and z, facing +y (seen from above only).  Ring: a torus lying in the xz plane,
//   outer diameter 1, tube thickness 0.2 (stand it up with a 90 degree turn about x).
//   Cone: base of diameter 1 at y = -0.5, tip at y = +0.5.
enum class PrimitiveShape { Box, Sphere, Cylinder, Plane, Ring, Cone };

class MeshRenderer : public Component {
public:
    using KindClass = MeshRenderer;
    static constexpr uint32_t kComponentKind = kKindMeshRenderer;
    MeshRenderer() : Component(kKindMeshRenderer) {}
    PrimitiveShape shape = PrimitiveShape::Box;
    Color color = Color::white();
    bool visible = true;
    // Light given off on its own (0..1), so pickups glow in the fog.
    float emissive = 0;
};

class Camera : public Component {
public:
    using KindClass = Camera;
    static constexpr uint32_t kComponentKind = kKindCamera;
    Camera() : Component(kKindCamera) {}
    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 120;
    Color background = Color::rgb(40, 10, 30);
    // A sky: a gradient from this colour at the top of the screen down to `background` at the
    // horizon, where the fog meets it. Clear (the default) leaves the background plain.
    Color skyTop = Color::clear();
    // Below the horizon the background darkens from the fog's colour to this at the bottom of the
    // screen, like land running out to the horizon (clear: the background all the way down).
    Color groundColor = Color::clear();
    // Fog fades objects into the background colour between these distances.
    float fogStart = 30;
    float fogEnd = 70;
    // Moves the eye in the camera's own axes for the drawing only (a shake): the object stays where
    // it is, so nothing the game computes from the camera's place changes.
    Vec3 shake{0, 0, 0};
};

class Light : public Component {
public:
    using KindClass = Light;
    static constexpr uint32_t kComponentKind = kKindLight;
    Light() : Component(kKindLight) {}
    Vec3 direction{0.3f, -1.0f, 0.5f};
    Color color = Color::white();
    float intensity = 1;
    Color ambient = Color::rgb(90, 70, 90);
};

// A burst of small pieces flying out from the object, drawn by the renderer from the time since the
// burst began (seeded per object, so it looks the same on every run).
class ParticleBurst : public Behaviour {
public:
    Color color = Color::rgb(255, 160, 40);
    int count = 16;
    float speed = 4;
    float lifetime = 0.8f;
    float size = 0.15f;
    float gravity = -4;
    void Start() override;
    double startTime() const { return startTime_; }
    unsigned seed() const { return seed_; }

private:
    double startTime_ = 0;
    unsigned seed_ = 0;
};

// What makes an animator's pose, when it is read: a behaviour of the game beside the animator.
class PoseMaker {
public:
    virtual Mat4 makePose() = 0;

protected:
    ~PoseMaker() = default;
};

// Character animation driven by named integer parameters and a playback speed.
class Animator : public Behaviour {
public:
    void Update() override;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    float speed = 1;
    const std::map<std::string, int, std::less<>>& parameters() const { return params_; }
    // Counts the changes of the parameters' values, so a reader that asks every frame can keep what
    // it read until the count moves.
    unsigned long parameterChanges() const { return changes_; }
    // Seconds of animation played (speed-scaled game time); advanced by the runtime each frame.
    double phase = 0;
    // A local motion on top of the object's transform, for it and its children: the game poses its
    // characters from the parameters and the phase; the renderer only draws the pose.
    const Mat4& pose() const {
        if (posed_) {
            posed_ = false;
            if (poseOwner_)
                pose_ = poseMaker_->makePose();
        }
        return pose_;
    }
    void setPose(const Mat4& pose) {
        posed_ = false;
        pose_ = pose;
    }
    // The pose has changed, and `maker` (a behaviour, `owner`) makes it when it is next read: what
    // draws reads it every frame, and a run that draws nothing never pays for it.
    void posed(Behaviour& owner, PoseMaker& maker);

private:
    mutable Mat4 pose_{1};
    mutable bool posed_ = false;
    Ref<Behaviour> poseOwner_;
    PoseMaker* poseMaker_ = nullptr;
    // Looked up by views, so asking for a parameter makes no string.
    std::map<std::string, int, std::less<>> params_;
    unsigned long changes_ = 0;
};

}  // namespace engine
