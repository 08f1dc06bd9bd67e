#pragma once

// The objects of one loaded scene, in creation order. A scene is built by its builder (content) and
// goes away whole when another scene is loaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Spins.h"
#include "engine/core/TurnRuns.h"

namespace engine {

class GameObject;
class Runtime;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

// One entry of the build list.
struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return *runtime_; }

    // Creates an object in this scene. Behaviours added to it while the scene or a template is being
    // built are set up once the build is over; outside a build, addComponent sets them up at once.
    // The name is copied once, into the object.
    GameObject& createObject(std::string_view name, GameObject* parent = nullptr);

    // Every object alive in the scene, in creation order. While an object is being let go (its
    // components' destructors) the slots of those already gone may be null; at any other time none
    // is. The slots that destroyed objects leave are closed up here, when the list is next read, or
    // when objects are next instantiated, rather than at the end of every frame that destroyed one:
    // a level drops a collected pickup every few frames, and closing up shifts most of the list.
    const std::vector<std::shared_ptr<GameObject>>& objects() const {
        closeGaps();
        return objects_;
    }
    // The first active object with this name, or null.
    GameObject* find(std::string_view name) const;
    // Every active object with this tag.
    std::vector<GameObject*> findWithTag(std::string_view tag) const;
    std::vector<GameObject*> roots() const;
    // Moves on whenever an object of the scene changes its parent or leaves its parent behind, so
    // what is worked out from the hierarchy (which body a collider belongs to) can be kept until then.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // The one text of a tag that every object of the scene carrying it points to: a scene has a few
    // tags and hundreds of objects.
    const std::string& tagText(std::string_view tag);
    // The objects that spin in place, which the runtime counts the frames of.
    Spins& spins() { return spins_; }
    const Spins& spins() const { return spins_; }

private:
    friend class Runtime;
    friend class GameObject;
    // Takes the objects out of the scene, in the order given (each goes as it is taken out), leaving
    // their slots empty.
    void remove(const std::vector<GameObject*>& objects);
    // Closes up the slots that remove left empty (not while it is letting objects go).
    void closeGaps() const;
    // Whether enough slots are empty that they should be closed up at the end of the frame, so a
    // scene that never reads its list or instantiates does not grow without bound.
    bool manyGaps() const { return gapCount_ > 256 && gapCount_ * 2 > objects_.size(); }
    // The object's slot in the list, or the list's size when it is not there.
    size_t slotOf(const GameObject& object) const;
    // The same, looked for only in the slots just before `from`: the list's size when not there.
    size_t slotBefore(const GameObject& object, size_t from) const;

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    uint64_t nextSerial_ = 0;
    // Before the objects, which point to them. Each text stays where it was made.
    std::string untagged_ = "Untagged";
    std::vector<std::unique_ptr<const std::string>> tags_;
    uint64_t hierarchyVersion_ = 0;
    Spins spins_;  // before the objects, which leave it as they go
    // In creation order, so by rising serial. Mutable for closeGaps alone: closing up the empty
    // slots changes nothing of what a reader of objects() sees.
    mutable std::vector<std::shared_ptr<GameObject>> objects_;
    TurnRuns turnRuns_;               // what the objects' counted turns come to (GameObject::makeTurns)
    std::vector<size_t> spareFound_;  // remove's working list, kept between calls
    mutable size_t gapCount_ = 0;     // slots remove left empty
    mutable size_t removedAt_ = 0;    // where remove last found a subtree's first object
    bool removing_ = false;           // remove is letting objects go: their slots must stay put
};

}  // namespace engine
