#include "engine/core/Renderables.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void ParticleBurst::Start() {
    startTime_ = time().time();
    seed_ = runtime().random();
}

int Animator::GetInteger(std::string_view name) const {
    const auto it = params_.find(std::string(name));
    return it == params_.end() ? 0 : it->second;
}

void Animator::Update() {
    phase += double(time().deltaTime()) * speed;
}

}  // namespace engine
