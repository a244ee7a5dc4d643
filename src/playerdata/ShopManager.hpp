#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "playerdata/ShopStuff.hpp"

#include <functional>
#include <vector>

namespace platform {
class Object;
class SpriteSheet;
} // namespace platform

namespace playerdata {

class PlayerData;

/// The shop inside the level screen: builds the fixed catalogue and the three shelves (tracks,
/// looks, dust styles), swaps the level screen's level content for the shop content and back,
/// and takes the money for a purchase. Its calls into the level screen (money warning, money
/// text) are callbacks wired by the scene builder. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class ShopManager : public platform::Component {
  public:
    /// Builds the catalogue and makes the three shelves from `shelfTemplate`.
    void start() override;

    /// Fills the three item lists in their fixed order.
    void makeShelfs();
    void makeShelfTrack();
    void makeShelfLook();
    void makeShelfSmoke();

    /// True shows the level content and hides the shop content; false does the reverse.
    void setOnLvlInterfaceStuff(bool _FL);
    /// The shop background and the shop's own object.
    void setOnShopStuff(bool _FL);
    /// Same as `setOnLvlInterfaceStuff`.
    void bumniShopBtn(bool _FL);
    /// Pays for `_shopStuff`: false (and the money warning) when the money is short, else the
    /// price is taken and the money text refreshed. Money equal to the price is enough.
    bool clickBlock(const ShopStuff& _shopStuff);
    /// Every item back to not bought (the free ones active), then the shelves are made anew. The
    /// active-item keys and the money stay as they are.
    void devResetBlockData();

    const std::vector<ShopStuff>& getShelfTrack() const { return shelfTrack; }
    const std::vector<ShopStuff>& getShelfLook() const { return shelfLook; }
    const std::vector<ShopStuff>& getShelfSmoke() const { return shelfSmoke; }

    // Level content of the level screen, switched with the shop (wired by the scene builder).
    platform::Object* bumniImgObj = nullptr;
    platform::Object* upgradesObj = nullptr;
    platform::Object* nrLvlObj = nullptr;
    platform::Object* playBtnObj = nullptr;
    platform::Object* tapForLvlInfoImageObj = nullptr;
    platform::Object* tapBumniForMoreStuffImageObj = nullptr;
    platform::Object* backgroundLvlInterfaceImgObj = nullptr;
    platform::Object* trackBtnObj = nullptr;
    /// The statistics toggle: its panel belongs to the level content, so it goes with it.
    platform::Object* statisticsBtnObj = nullptr;
    platform::Object* backgroundShopImgObj = nullptr;
    /// Further level content that gives way to the shop, added by the parts of the game that put
    /// their buttons on the level screen (the leaderboard button ...).
    std::vector<platform::Object*> moreLvlInterfaceObjs;
    /// A reset button; nothing here touches it.
    platform::Object* developResetBtnObj = nullptr;

    /// Item pictures by `nameImage`; not owned.
    const platform::SpriteSheet* trackAtlas = nullptr;
    const platform::SpriteSheet* lookAtlas = nullptr;
    const platform::SpriteSheet* smokeAtlas = nullptr;
    /// One shelf carrying a `ShopShelfManager`.
    platform::Template shelfTemplate;
    platform::Object* PlayerDataObj = nullptr;

    /// The level screen's money warning and money text.
    std::function<void()> animatorMoneyNoEnoughStart;
    std::function<void()> refreshTextMoney;
    /// Whether track `track` (from 0) can be raced at all; every track when empty. An
    /// unavailable track's tile says so and cannot be bought or activated.
    std::function<bool(std::int32_t track)> trackAvailable;
    /// Whether `_shopStuff` can be had: everything but a track that is unavailable.
    bool stuffAvailable(const ShopStuff& _shopStuff) const;

    platform::Object* shelfTrackObj = nullptr;
    platform::Object* shelfLookObj = nullptr;
    platform::Object* shelfSmokeObj = nullptr;

  private:
    platform::Object* makeShelf(const char* name, platform::Vec3 position,
                                const std::vector<ShopStuff>& items,
                                const platform::SpriteSheet* atlas, bool showTitle);

    std::vector<ShopStuff> shelfTrack;
    std::vector<ShopStuff> shelfLook;
    std::vector<ShopStuff> shelfSmoke;
    PlayerData* playerData = nullptr;
};

} // namespace playerdata
