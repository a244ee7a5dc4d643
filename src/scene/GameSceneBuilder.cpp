#include "scene/GameSceneBuilder.hpp"

#include "platform/core/Scene.hpp"
#include "platform/ui/UiSystem.hpp"

namespace scene {

void buildGameScene(platform::Scene& scene, const GameSetup& setup)
{
    (void)setup;
    // The interface system comes first, so control handlers run before every other frame step.
    scene.root().addChild("eventSystem").add<platform::UiSystem>();
}

} // namespace scene
