#include "devices/sqlite/ServicesStore.hpp"
#include "engine/services/GameServices.hpp"

#include <gtest/gtest.h>

namespace {

/// A best-lap board keeps each player's shortest lap, ranks shorter first with equal laps sharing
/// a rank, and refuses what cannot be a lap; the five boards keep the higher score as before.
TEST(LapBoard, ShorterIsBetterEqualLapsShareARankAndOnlyLapsAreKept)
{
    auto store = platform::ServicesStore::inMemory();
    const std::string board = platform::lapBoardId(1);
    ASSERT_TRUE(platform::isLapBoard(board));
    ASSERT_FALSE(platform::isLapBoard("CgkI4Mz8-6YVEAIQAA"));
    const std::int64_t ann = store->addPlayer("Ann");
    const std::int64_t bob = store->addPlayer("Bob");
    const std::int64_t cid = store->addPlayer("Cid");
    const std::int64_t dee = store->addPlayer("Dee");
    struct Submit {
        std::int64_t player;
        std::int64_t ms;
        bool kept;
    };
    for (const Submit s :
         {Submit{ann, 13000, true}, Submit{ann, 12500, true}, Submit{ann, 12900, true},
          Submit{bob, 12500, true}, Submit{cid, 14000, true}, Submit{dee, 0, false},
          Submit{dee, 1000001, false}, Submit{dee, -5, false}}) {
        EXPECT_EQ(store->submitBest(board, s.player, s.ms), s.kept) << s.ms;
    }
    EXPECT_EQ(store->score(board, ann), 12500) << "a slower lap never replaces the best";
    EXPECT_FALSE(store->score(board, dee).has_value());
    EXPECT_TRUE(store->submitBest(board, dee, 1));
    EXPECT_TRUE(store->submitBest(board, cid, 1000000));

    const platform::BoardPage page = store->readBoard(board, 10, bob);
    ASSERT_EQ(page.top.size(), 4u);
    EXPECT_EQ(page.playerCount, 4);
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
        {1, 1}, {2, 12500}, {2, 12500}, {4, 14000}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(page.top[i].rank, expected[i].first) << i;
        EXPECT_EQ(page.top[i].score, expected[i].second) << i;
    }
    EXPECT_EQ(page.top[1].name, "Ann") << "the first to reach an equal lap stays ahead";
    ASSERT_TRUE(page.own.has_value());
    EXPECT_EQ(page.own->rank, 2);

    // The five boards are untouched: the higher score wins there.
    const std::string level = "CgkI4Mz8-6YVEAIQAA";
    EXPECT_TRUE(store->submitBest(level, ann, 5));
    store->submitBest(level, ann, 3);
    EXPECT_EQ(store->score(level, ann), 5);
}

} // namespace
