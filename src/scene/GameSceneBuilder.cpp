#include "scene/GameSceneBuilder.hpp"

#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/UiSystem.hpp"
#include "playerdata/PlayerData.hpp"

namespace scene {

void buildGameScene(platform::Scene& scene, const GameSetup& setup)
{
    (void)setup;
    platform::Object& root = scene.root();
    // The interface system comes first, so control handlers run before every other frame step.
    root.addChild("eventSystem").add<platform::UiSystem>();
    root.addChild("playerData").add<playerdata::PlayerData>();

    platform::Object& mainCamera = root.addChild("MainCamera");
    mainCamera.add<platform::Camera>();
}

} // namespace scene
