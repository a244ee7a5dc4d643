#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/render/Texture.hpp"
#include "engine/store/MemoryStore.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace playerdata {
class PlayerData;
}

namespace race {
class EnemyManager4;
}

namespace racetest {

/// A real scene with the player data store, a stand-in rider template and helpers to lay out
/// route sensors; frames of 1/60 s with the physics stepped at 0.02 s.
struct RaceWorld : ::testing::Test {
    static constexpr float frameDt = 1.0f / 60.0f;

    platform::MemoryStore store;
    platform::EngineContext context;
    std::unique_ptr<platform::Scene> scenePtr;
    platform::Scene* scene = nullptr;
    playerdata::PlayerData* playerData = nullptr;
    platform::Object* playerDataObj = nullptr;
    platform::SpriteSheet riders{"riders"};
    platform::SpriteSheet looks{"looks"};
    std::shared_ptr<platform::Texture> road;

    RaceWorld();
    ~RaceWorld() override;

    /// Builds a rider as the race's template does: body with drag, box collider, rear-wheel
    /// markers 0.1 either side and 0.2 behind the centre, dust and spark emitters.
    platform::Template riderTemplate();
    /// A rider made from the template, configured as a race manager would, not yet started.
    platform::Object& rider(const std::string& name, platform::Vec2 position, float rotation,
                            bool player);
    /// A route sensor from `left` to `right`, a trigger box across them, on `layer`.
    platform::Object& sensor(platform::Object& parent, const std::string& name, platform::Vec2 left,
                             platform::Vec2 right, int layer = 0);
    static race::EnemyManager4& em(platform::Object& banan);

    void run(float seconds);
    /// Runs frames while the touch changes every `interval` seconds.
    void tap(float interval, float seconds);
};

} // namespace racetest
