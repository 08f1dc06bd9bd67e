// Temporary: stands in for the menu and congratulations scenes until their builders land.

#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Renderables.h"
#include "engine/core/Scene.h"

namespace content {

void buildMenuScene(engine::Scene& scene, const ContentOptions&) {
    scene.createObject("Main Camera").addComponent<engine::Camera>();
}

void buildCongratulationsScene(engine::Scene& scene, const ContentOptions&) {
    scene.createObject("Main Camera").addComponent<engine::Camera>();
}

}  // namespace content
