#include "playerdata/ShopManager.hpp"

#include "engine/core/Object.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ShopShelfManager.hpp"

namespace playerdata {

namespace {

void show(platform::Object* holder, bool on)
{
    if (holder != nullptr) {
        holder->setActive(on);
    }
}

} // namespace

void ShopManager::start()
{
    if (playerData == nullptr && PlayerDataObj != nullptr) {
        playerData = PlayerDataObj->get<PlayerData>();
    }
    makeShelfs();
    // The bottom shelf's tiles and arrow end above the level screen's trophy-map button, which
    // stays in the shop's bottom corner.
    shelfTrackObj = makeShelf("shelfTrack", {0.0f, 170.0f, 0.0f}, shelfTrack, trackAtlas, false);
    shelfLookObj = makeShelf("shelfLook", {0.0f, -94.0f, 0.0f}, shelfLook, lookAtlas, true);
    shelfSmokeObj = makeShelf("shelfSmoke", {0.0f, -358.0f, 0.0f}, shelfSmoke, smokeAtlas, true);
}

platform::Object* ShopManager::makeShelf(const char* name, platform::Vec3 position,
                                         const std::vector<ShopStuff>& items,
                                         const platform::SpriteSheet* atlas, bool showTitle)
{
    if (!shelfTemplate) {
        return nullptr;
    }
    platform::Object& shelf = scene().instantiate(shelfTemplate, name, &object());
    shelf.setLocalPosition(position);
    if (auto* mgr = shelf.get<ShopShelfManager>()) {
        mgr->loadShelf(items, atlas, playerData, showTitle, this);
    }
    return &shelf;
}

void ShopManager::makeShelfs()
{
    makeShelfTrack();
    makeShelfLook();
    makeShelfSmoke();
}

void ShopManager::makeShelfTrack()
{
    shelfTrack = {
        {"track", "track01", 0, 1001, "track01"},
        {"track", "track02", 1000, 1002, "track02"},
        {"track", "track03", 2500, 1003, "track03"},
    };
}

void ShopManager::makeShelfLook()
{
    shelfLook = {
        {"look", "Normal", 0, 2001, "look01"},    {"look", "Gentleman", 750, 2002, "look02"},
        {"look", "Nerd", 3000, 2003, "look03"},   {"look", "Bandit", 5500, 2004, "look04"},
        {"look", "Pirate", 8500, 2005, "look05"},
    };
}

void ShopManager::makeShelfSmoke()
{
    shelfSmoke = {
        {"smoke", "Cartoon", 0, 3001, "smoke01"},
        {"smoke", "Natural", 1250, 3002, "smoke02"},
        {"smoke", "Dirty", 3750, 3003, "smoke03"},
        {"smoke", "Candy", 6500, 3004, "smoke04"},
    };
}

void ShopManager::setOnLvlInterfaceStuff(bool _FL)
{
    for (platform::Object* o :
         {backgroundLvlInterfaceImgObj, bumniImgObj, upgradesObj, nrLvlObj, playBtnObj,
          tapForLvlInfoImageObj, tapBumniForMoreStuffImageObj, trackBtnObj, statisticsBtnObj}) {
        show(o, _FL);
    }
    for (platform::Object* o : moreLvlInterfaceObjs) {
        show(o, _FL);
    }
    setOnShopStuff(!_FL);
}

void ShopManager::setOnShopStuff(bool _FL)
{
    show(backgroundShopImgObj, _FL);
    object().setActive(_FL);
}

void ShopManager::bumniShopBtn(bool _FL)
{
    setOnLvlInterfaceStuff(_FL);
}

bool ShopManager::clickBlock(const ShopStuff& _shopStuff)
{
    if (playerData == nullptr) {
        return false;
    }
    if (playerData->getMoney() < _shopStuff.getPrice()) {
        if (animatorMoneyNoEnoughStart) {
            animatorMoneyNoEnoughStart();
        }
        return false;
    }
    playerData->takeMoney(_shopStuff.getPrice());
    if (refreshTextMoney) {
        refreshTextMoney();
    }
    return true;
}

void ShopManager::devResetBlockData()
{
    for (platform::Object* shelf : {shelfTrackObj, shelfLookObj, shelfSmokeObj}) {
        if (shelf == nullptr) {
            continue;
        }
        if (auto* mgr = shelf->get<ShopShelfManager>()) {
            mgr->devResetBlockData();
        }
        scene().destroy(*shelf);
    }
    shelfTrackObj = shelfLookObj = shelfSmokeObj = nullptr;
    start();
}

bool ShopManager::stuffAvailable(const ShopStuff& _shopStuff) const
{
    if (!trackAvailable || _shopStuff.getNameType() != "track") {
        return true;
    }
    return trackAvailable(_shopStuff.getInvNr() - ShopStuff::firstTrackInvNr);
}

} // namespace playerdata
