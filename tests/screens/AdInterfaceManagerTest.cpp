#include "screens/AdInterfaceManager.hpp"
#include "playerdata/ShopCatalogue.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using screens::AdInterfaceManager;

// The house ad promotes what the shop sells, at the shop's own price: each promotion is a real
// catalogue item with its kind, price and picture, a look or a dust style under its tile's
// title, and every item for sale comes up exactly once (the free ones never).
TEST(HouseAdCard, EveryPromotionIsARealShopItemAtItsRealPrice)
{
    std::map<std::string, int> promoted;
    for (const AdInterfaceManager::Promo& promo : AdInterfaceManager::promos()) {
        ++promoted[promo.stateKey];
        const playerdata::CatalogueItem* item = nullptr;
        for (const playerdata::CatalogueItem& candidate : playerdata::shopCatalogue()) {
            if (candidate.stateKey() == promo.stateKey) {
                item = &candidate;
            }
        }
        ASSERT_NE(item, nullptr) << promo.stateKey << " is no item of the shop";
        EXPECT_EQ(promo.price, item->price) << promo.stateKey;
        EXPECT_EQ(promo.kind, item->kind) << promo.stateKey;
        ASSERT_NE(promo.title, nullptr);
        ASSERT_NE(promo.line, nullptr);
        EXPECT_FALSE(std::string(promo.line).empty()) << promo.stateKey;
        if (item->kind == playerdata::ShopKind::Track) {
            EXPECT_EQ(playerdata::trackItem(promo.track), item) << promo.stateKey;
        } else {
            EXPECT_STREQ(promo.title, item->title) << promo.stateKey;
            EXPECT_STREQ(promo.image, item->picture) << promo.stateKey;
        }
    }
    for (const playerdata::CatalogueItem& item : playerdata::shopCatalogue()) {
        EXPECT_EQ(promoted[item.stateKey()], item.price > 0 ? 1 : 0) << item.stateKey();
    }
}

// One catalogue: inventory numbers are unique, each shelf starts with its free item, and the
// track picker's and race shortcut's items are the catalogue's tracks in order.
TEST(ShopCatalogue, EachItemOnceEachShelfFromItsFreeItemTheTracksInOrder)
{
    std::map<std::int32_t, int> seen;
    const playerdata::CatalogueItem* previous = nullptr;
    for (const playerdata::CatalogueItem& item : playerdata::shopCatalogue()) {
        EXPECT_EQ(++seen[item.invNr], 1) << item.invNr;
        if (previous == nullptr || previous->kind != item.kind) {
            EXPECT_EQ(item.price, 0) << item.title << " opens its shelf for free";
        }
        EXPECT_EQ(playerdata::catalogueItem(item.invNr), &item);
        previous = &item;
    }
    for (std::int32_t track = 0; track < 3; ++track) {
        const playerdata::CatalogueItem* item = playerdata::trackItem(track);
        ASSERT_NE(item, nullptr) << track;
        EXPECT_EQ(item->stateKey(), "shp" + std::to_string(1001 + track));
        EXPECT_EQ(playerdata::trackOf(item->invNr), track);
    }
    EXPECT_EQ(playerdata::trackItem(3), nullptr);
}

} // namespace
