#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Renderables.h"
#include "engine/core/Scene.h"

namespace content {

void buildLevelScene(engine::Scene& scene, const ContentOptions&, int) {
    scene.createObject("Main Camera").addComponent<engine::Camera>();
}

}  // namespace content
