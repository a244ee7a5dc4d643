#include "app/HeadlessGame.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// The skill every rider of the race on screen drew.
std::vector<float> skills(app::HeadlessGame& game)
{
    std::vector<float> drawn;
    platform::Object* holder = game.scene().find("RaceManager");
    EXPECT_NE(holder, nullptr);
    if (holder == nullptr) {
        return drawn;
    }
    for (platform::Object* rider : holder->get<race::GameMngr>()->getOpponents()) {
        const race::BananaMotorManager* motor = rider->get<race::EnemyManager4>()->getMotorMngr();
        EXPECT_NE(motor, nullptr) << rider->name();
        drawn.push_back(motor != nullptr ? motor->skill : -1.0f);
    }
    return drawn;
}

/// The fields of a seeded race, then of the races after one and two R reloads.
std::vector<std::vector<float>> fieldsAcrossReloads(std::uint64_t seed)
{
    const platform::LogQuiet quiet;
    scene::GameSetup setup;
    setup.raceTrack = 0;
    setup.raceLevel = 10;
    app::HeadlessGame game(setup, nullptr, 1.0f / 60.0f, nullptr, seed);
    std::vector<std::vector<float>> fields;
    game.run(0.1f);
    fields.push_back(skills(game));
    for (int reload = 0; reload < 2; ++reload) {
        game.runner().pressKey(platform::Key::R);
        game.run(0.1f);
        fields.push_back(skills(game));
    }
    return fields;
}

// The run holds the generator and a reload builds a new scene on it: the reloaded race draws on
// where the last one stopped (a new field), and a run with the same seed reloads to the same
// fields.
TEST(ReloadRandom, AnRReloadDrawsOnFromTheRunsGeneratorAndRepeatsWithTheSeed)
{
    const auto first = fieldsAcrossReloads(7);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(first[0].size(), 11u);
    EXPECT_NE(first[0], first[1]) << "the reload started the sequence over";
    EXPECT_NE(first[1], first[2]);
    EXPECT_EQ(fieldsAcrossReloads(7), first);
    EXPECT_NE(fieldsAcrossReloads(8)[0], first[0]);
}

} // namespace
