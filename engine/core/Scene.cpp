#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_shared<GameObject>(*this, std::move(name)));
    GameObject& obj = *objects_.back();
    obj.serial_ = nextSerial_++;
    if (parent)
        obj.setParent(parent, false);
    return obj;
}

GameObject* Scene::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name() == name && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->parent())
            out.push_back(o.get());
    return out;
}

void Scene::remove(const std::vector<GameObject*>& gone) {
    // A level drops objects every segment: find each by its serial rather than by a scan, let them go
    // in the order given, then close the gaps in one pass rather than one shift per object.
    std::vector<size_t>& found = spareFound_;
    found.clear();
    for (GameObject* object : gone) {
        const auto it = std::lower_bound(
            objects_.begin(), objects_.end(), object->serial(),
            [](const std::shared_ptr<GameObject>& o, uint64_t serial) { return o->serial() < serial; });
        if (it != objects_.end() && it->get() == object)
            found.push_back(size_t(it - objects_.begin()));
    }
    for (size_t i : found)
        objects_[i].reset();
    std::erase(objects_, nullptr);
}

}  // namespace engine
