#include "engine/core/Scene.hpp"
#include "engine/store/MemoryStore.hpp"
#include "playerdata/PlayerData.hpp"

#include <gtest/gtest.h>

namespace {

using playerdata::PlayerData;

/// A screen that fetches the player data and reads it in its own start, as the level screen does.
class ReadsAtStart : public platform::Component {
  public:
    void start() override
    {
        actualTrack = object().scene().find("playerData")->get<PlayerData>()->getActualTrack();
    }
    /// The cached track as this component saw it at its start.
    int actualTrack = -1;
};

TEST(PlayerDataInTheScene, StartsBeforeComponentsAddedEarlierAndUsesTheScenesStore)
{
    platform::MemoryStore store;
    platform::EngineContext context;
    context.store = &store;
    platform::Scene scene(context);

    store.setInt("checkFL", 1); // a later launch: the caches come from the store
    store.setInt("actualTrack", 2);
    // Added first, so only the start order can put the player data ahead of it.
    ReadsAtStart& reader = scene.root().addChild("levelScreen").add<ReadsAtStart>();
    scene.root().addChild("playerData").add<PlayerData>();

    scene.runFrame(1.0f / 60.0f);
    EXPECT_EQ(reader.actualTrack, 2) << "the player data had not loaded when the screen started";
}

} // namespace
